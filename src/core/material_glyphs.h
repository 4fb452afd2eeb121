/*
 * Names the icons as plain `char32_t` constants and pulls in no header, so any code can refer to
 * an icon without depending on fonts or widgets. The values lie in Unicode's private use area,
 * where a codepoint has no meaning of its own: text holding one shows the intended picture only
 * when drawn in the Material Icons font.
 */
#pragma once

/// Codepoints of the Material Icons glyphs, apart from the drawing of them,
/// so that widget-free code (a report's figures) can name the icon it shows.
namespace MaterialIcons {

/// Codepoints of the glyphs the application uses.
namespace Glyph {
// The values here lie between 0xe000 and 0xf206, so each fits a single UTF-16 unit and one QChar
// can hold it. A glyph above 0xffff would take two units, and code that makes one QChar of a
// constant would then break.
inline constexpr char32_t dashboard = 0xe871;
inline constexpr char32_t calendarToday = 0xe935;
inline constexpr char32_t event = 0xe878;
inline constexpr char32_t localHospital = 0xe548;
inline constexpr char32_t people = 0xe7fb;
inline constexpr char32_t peopleOutline = 0xe7fc;
inline constexpr char32_t inventory2 = 0xe1a1;
inline constexpr char32_t pointOfSale = 0xf17e;
inline constexpr char32_t store = 0xe8d1;
inline constexpr char32_t barChart = 0xe26b;
inline constexpr char32_t insertChartOutlined = 0xe26a;
inline constexpr char32_t settings = 0xe8b8;
inline constexpr char32_t phone = 0xe0cd;
inline constexpr char32_t lock = 0xe897;
inline constexpr char32_t lockOutline = 0xe899;
inline constexpr char32_t visibility = 0xe8f4;
inline constexpr char32_t visibilityOff = 0xe8f5;
inline constexpr char32_t error = 0xe000;
inline constexpr char32_t errorOutline = 0xe001;
inline constexpr char32_t checkCircle = 0xe86c;
inline constexpr char32_t info = 0xe88e;
inline constexpr char32_t close = 0xe5cd;
inline constexpr char32_t systemUpdate = 0xe62a;
inline constexpr char32_t whatsapp = 0xea9c;
inline constexpr char32_t search = 0xe8b6;
inline constexpr char32_t qrCode = 0xef6b;
inline constexpr char32_t personSearch = 0xf106;
inline constexpr char32_t person = 0xe7fd;
inline constexpr char32_t personAdd = 0xe7fe;
inline constexpr char32_t directionsWalk = 0xe536;
inline constexpr char32_t history = 0xe889;
inline constexpr char32_t receiptLong = 0xef6e;
inline constexpr char32_t print = 0xe8ad;
inline constexpr char32_t add = 0xe145;
// Keep this one qualified, as in `Glyph::remove`: the C library has a global function `remove`,
// and a `using namespace` for the glyphs can make the bare name ambiguous.
inline constexpr char32_t remove = 0xe15b;
inline constexpr char32_t deleteOutline = 0xe92e;
inline constexpr char32_t arrowForward = 0xe5c8;
inline constexpr char32_t arrowDropDown = 0xe5c5;
inline constexpr char32_t refresh = 0xe5d5;
inline constexpr char32_t fileDownload = 0xe2c4;
inline constexpr char32_t pictureAsPdf = 0xe415;
inline constexpr char32_t receipt = 0xe8b0;
inline constexpr char32_t attachMoney = 0xe227;
inline constexpr char32_t currencyRupee = 0xeaf7;
inline constexpr char32_t accountBalanceWallet = 0xe263;
inline constexpr char32_t schedule = 0xe8b5;
inline constexpr char32_t block = 0xe14b;
inline constexpr char32_t shoppingCart = 0xe8cc;
inline constexpr char32_t phonelink = 0xe326;
inline constexpr char32_t linkOff = 0xe16f;
inline constexpr char32_t business = 0xe0af;
inline constexpr char32_t place = 0xe55f;
inline constexpr char32_t update = 0xe923;
inline constexpr char32_t newReleases = 0xe031;
inline constexpr char32_t restartAlt = 0xf053;
inline constexpr char32_t done = 0xe876;
inline constexpr char32_t qrCodeScanner = 0xf206;
inline constexpr char32_t edit = 0xe3c9;
inline constexpr char32_t chevronRight = 0xe5cc;
inline constexpr char32_t arrowBack = 0xe5c4;
inline constexpr char32_t eventBusy = 0xe615;
// A different codepoint from `close`, so swapping one name for the other changes which glyph is
// looked up.
inline constexpr char32_t clear = 0xe14c;
inline constexpr char32_t openInNew = 0xe89e;
} // namespace Glyph

} // namespace MaterialIcons
