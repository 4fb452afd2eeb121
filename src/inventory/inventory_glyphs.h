/*
 * Adds glyph constants to three names taken over from the shared icon set, so that a view finds
 * both kinds under one namespace. The constants are inline constexpr, so several sources can
 * include the header without defining a symbol twice. Each is a char32_t, one whole codepoint.
 */
#pragma once

#include "material_icons.h"

/// Codepoints of the Material Icons glyphs that only the inventory's views draw.
namespace InventoryGlyph
{
using MaterialIcons::Glyph::eventBusy;
using MaterialIcons::Glyph::edit;
using MaterialIcons::Glyph::clear;
inline constexpr char32_t localShipping = 0xe558;
inline constexpr char32_t assignmentReturn = 0xe860;
inline constexpr char32_t contacts = 0xe0ba;
inline constexpr char32_t moreVert = 0xe5d4;
inline constexpr char32_t star = 0xe838;
inline constexpr char32_t starBorder = 0xe83a;
inline constexpr char32_t localOffer = 0xe54e;
inline constexpr char32_t deleteForever = 0xe92b;
inline constexpr char32_t medication = 0xf033;
inline constexpr char32_t inventory = 0xe179;
inline constexpr char32_t currencyRupee = 0xeaf0;
inline constexpr char32_t factCheck = 0xf0c5;
inline constexpr char32_t tune = 0xe429;
inline constexpr char32_t mergeType = 0xe252;
inline constexpr char32_t viewWeek = 0xe8f3;
} // namespace InventoryGlyph
