#pragma once

/// Codepoints of the Material Icons glyphs that the due, doctor, daily,
/// insight, register, medicine and stock report panels draw.
namespace MoreReportGlyph
{
inline constexpr char32_t inventory2 = 0xe1a1;
inline constexpr char32_t numbers = 0xeac7;
inline constexpr char32_t savings = 0xe2eb;
inline constexpr char32_t storefront = 0xea12;
inline constexpr char32_t warningAmber = 0xf083;
inline constexpr char32_t removeCircle = 0xe15c;
inline constexpr char32_t eventBusy = 0xe615;
inline constexpr char32_t trendingUp = 0xe8e5;
inline constexpr char32_t calendarMonth = 0xebcc;
inline constexpr char32_t cloudUpload = 0xe2c3;
inline constexpr char32_t person = 0xe7fd;
inline constexpr char32_t checkCircle = 0xe86c;
} // namespace MoreReportGlyph
