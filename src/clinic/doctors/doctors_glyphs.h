#pragma once

#include "material_icons.h"

/// Codepoints of the Material Icons glyphs that only the doctors' views draw.
namespace DoctorsGlyph
{
using MaterialIcons::Glyph::edit;
using MaterialIcons::Glyph::chevronRight;
using MaterialIcons::Glyph::arrowBack;
using MaterialIcons::Glyph::eventBusy;
inline constexpr char32_t school = 0xe80c;
inline constexpr char32_t work = 0xe8f9;
inline constexpr char32_t addCircleOutline = 0xe148;
inline constexpr char32_t timer = 0xe425;
inline constexpr char32_t replay = 0xe042;
inline constexpr char32_t checkBox = 0xe834;
inline constexpr char32_t checkBoxBlank = 0xe835;
inline constexpr char32_t accessTime = 0xe192;
inline constexpr char32_t deleteBin = 0xe872;
} // namespace DoctorsGlyph
