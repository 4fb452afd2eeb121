#pragma once

/// Codepoints of the Material Icons glyphs that only the doctors' views draw.
namespace DoctorsGlyph
{
inline constexpr char32_t edit = 0xe3c9;
inline constexpr char32_t school = 0xe80c;
inline constexpr char32_t work = 0xe8f9;
inline constexpr char32_t addCircleOutline = 0xe148;
inline constexpr char32_t timer = 0xe425;
inline constexpr char32_t eventBusy = 0xe615;
inline constexpr char32_t replay = 0xe042;
inline constexpr char32_t chevronRight = 0xe5cc;
inline constexpr char32_t checkBox = 0xe834;
inline constexpr char32_t checkBoxBlank = 0xe835;
inline constexpr char32_t accessTime = 0xe192;
inline constexpr char32_t deleteBin = 0xe872;
} // namespace DoctorsGlyph
