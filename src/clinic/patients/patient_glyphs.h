#pragma once

#include "material_icons.h"

/// Codepoints of the Material Icons glyphs that only the patient views draw.
namespace PatientGlyph
{
using MaterialIcons::Glyph::chevronRight;
using MaterialIcons::Glyph::edit;
using MaterialIcons::Glyph::arrowBack;
using MaterialIcons::Glyph::clear;
inline constexpr char32_t cake = 0xe7e9;
inline constexpr char32_t wc = 0xe63d;
inline constexpr char32_t bloodtype = 0xefe4;
inline constexpr char32_t home = 0xe88a;
inline constexpr char32_t expandMore = 0xe5cf;
inline constexpr char32_t sort = 0xe164;
inline constexpr char32_t confirmationNumber = 0xe638;
} // namespace PatientGlyph
