#pragma once

#include "material_glyphs.h"

/// Codepoints of the Material Icons glyphs that the due, doctor, daily,
/// insight, register, medicine and stock report panels draw.
namespace MoreReportGlyph
{
using MaterialIcons::Glyph::inventory2;
using MaterialIcons::Glyph::eventBusy;
using MaterialIcons::Glyph::person;
using MaterialIcons::Glyph::checkCircle;
inline constexpr char32_t numbers = 0xeac7;
inline constexpr char32_t savings = 0xe2eb;
inline constexpr char32_t storefront = 0xea12;
inline constexpr char32_t warningAmber = 0xf083;
inline constexpr char32_t removeCircle = 0xe15c;
inline constexpr char32_t trendingUp = 0xe8e5;
inline constexpr char32_t calendarMonth = 0xebcc;
inline constexpr char32_t cloudUpload = 0xe2c3;
} // namespace MoreReportGlyph
