#pragma once

#include <QColor>

/// The colours of printed documents. Paper keeps the same colours whatever the
/// look on screen, so these are constants rather than theme roles; each document
/// family keeps its own here, and the invoice design miniatures in the settings
/// draw from the same ones.
namespace DocumentColors
{

/// The first invoice design: deep green and terracotta on white.
namespace Invoice1
{
inline constexpr QColor kDeepGreen(0x09, 0x5A, 0x4C);
inline constexpr QColor kGreen(0x0D, 0x7A, 0x68);
inline constexpr QColor kTerracotta(0xB4, 0x47, 0x1F);
inline constexpr QColor kPanel(0xF3, 0xF8, 0xF7);
inline constexpr QColor kBody(0x1B, 0x2A, 0x2F);
inline constexpr QColor kLabel(0x64, 0x76, 0x7C);
inline constexpr QColor kLine(0xDF, 0xE7, 0xE9);
inline constexpr QColor kPillFill(0xFD, 0xF1, 0xEA);
inline constexpr QColor kPillBorder(0xF0, 0xC9, 0xB6);
inline constexpr QColor kZebra(0xFA, 0xFC, 0xFC);
} // namespace Invoice1

/// The second invoice design: black and greys only.
namespace Invoice2
{
inline constexpr QColor kBlack(0x00, 0x00, 0x00);
inline constexpr QColor kLabel(0x66, 0x66, 0x66);
inline constexpr QColor kPhone(0x33, 0x33, 0x33);
inline constexpr QColor kLight(0xBB, 0xBB, 0xBB);
} // namespace Invoice2

/// The third invoice design: green and mint.
namespace Invoice3
{
inline constexpr QColor kGreen(0x08, 0x7F, 0x5B);
inline constexpr QColor kDarkGreen(0x05, 0x60, 0x44);
inline constexpr QColor kMint(0xE9, 0xF7, 0xF2);
inline constexpr QColor kText(0x17, 0x21, 0x1B);
inline constexpr QColor kLabel(0x6B, 0x75, 0x6F);
inline constexpr QColor kLine(0xDF, 0xE7, 0xE2);
inline constexpr QColor kPale(0xF8, 0xFA, 0xF9);
} // namespace Invoice3

/// The fourth invoice design (with the clinic block): green accent on pale rules.
namespace Invoice4
{
inline constexpr QColor kAccent(0x15, 0x96, 0x6B);
inline constexpr QColor kDark(0x17, 0x35, 0x2B);
inline constexpr QColor kGrey(0x78, 0x82, 0x7E);
inline constexpr QColor kRule(0xDC, 0xE7, 0xE2);
inline constexpr QColor kMint(0xED, 0xF8, 0xF4);
inline constexpr QColor kPatientDivider(0xCF, 0xE5, 0xDC);
inline constexpr QColor kClinicValue(0x26, 0x33, 0x2E);
inline constexpr QColor kTableHeader(0xF5, 0xF8, 0xF6);
inline constexpr QColor kZebra(0xFA, 0xFC, 0xFB);
} // namespace Invoice4

/// The fifth invoice design: blues.
namespace Invoice5
{
inline constexpr QColor kDeepBlue(0x0B, 0x3F, 0x91);
inline constexpr QColor kBlue(0x17, 0x69, 0xE0);
inline constexpr QColor kCyan(0x18, 0xB8, 0xD4);
inline constexpr QColor kInk(0x17, 0x20, 0x33);
inline constexpr QColor kSlate(0x71, 0x80, 0x96);
inline constexpr QColor kRule(0xDC, 0xE4, 0xEF);
inline constexpr QColor kPayTint(0xEA, 0xFA, 0xFD);
inline constexpr QColor kPayBorder(0xCC, 0xEF, 0xF5);
inline constexpr QColor kGrandFill(0xED, 0xF5, 0xFF);
inline constexpr QColor kZebra(0xF8, 0xFB, 0xFF);
} // namespace Invoice5

/// The printed sticker sheet.
namespace StickerSheet
{
inline constexpr QColor kBorder(97, 97, 97);
inline constexpr QColor kInk(33, 33, 33);
inline constexpr QColor kGrey(97, 97, 97);
} // namespace StickerSheet

/// Printed and exported reports.
namespace PrintedReport
{
inline constexpr QColor kTeal(0x0F, 0x9D, 0x7A);
inline constexpr QColor kSubtitleGrey(0x61, 0x61, 0x61);
inline constexpr QColor kGridGrey(0xE0, 0xE0, 0xE0);
inline constexpr QColor kFooterGrid(0xBD, 0xBD, 0xBD);
} // namespace PrintedReport

/// The paper miniatures of the invoice designs in the settings: their outline,
/// the grey bars that stand for text, and the veil and shadow of a header.
namespace Miniature
{
inline constexpr QColor kOutline(0xD1, 0xD5, 0xDB);
inline constexpr QColor kPlaceholder(0xC8, 0xCE, 0xD4);
inline constexpr QColor kVeil(255, 255, 255, 150);
inline constexpr QColor kStripShadow(0, 0, 0, 18);
} // namespace Miniature

} // namespace DocumentColors
