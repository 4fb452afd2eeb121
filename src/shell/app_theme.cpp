/*
 * Holds the application's current colours and turns them into a palette, an application-wide style
 * sheet and per-widget sheets. light() and dark() fill a complete colour set, and apply() stores
 * the chosen one before it restyles the application and then the widgets that carry a sheet
 * template. Such templates come in through setSheet() and name colours as "@role"; resolve() looks
 * these up in the role table and writes real colours in their place. The application sheet selects
 * on widget properties such as variant or tone, and setHook() changes such a property and makes
 * the style look at the widget again.
 */
#include "app_theme.h"

#include "app_assets.h"
#include "focus_in_view.h"
#include "shared_icon_style.h"
#include "style_cache_guard.h"
#include "keyboard_guard.h"
#include "wheel_guard.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace
{

// Starts as the light set, so current() and setSheet() have colours to work with before the first
// apply(). A later apply() assigns into this same object: a reference from current() stays valid
// but shows the new theme, while a copied colour keeps the old one.
AppTheme::Colors g_current = AppTheme::light();

// HexRgb leaves the alpha out, so a translucent colour comes out opaque. Use css() or rgba() where
// the alpha matters.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// The alpha comes from the argument and the colour's own alpha is ignored. The light theme's
// primary at 0.08 gives "rgba(15, 157, 122, 0.08)".
QString rgba(const QColor &c, qreal alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// A style sheet takes the combo box arrow from a picture, and without one the
// drop-down falls back to the platform's own button, a dark bar in the light
// theme. The pictures are built in, drawn from the icon font's arrow in each
// theme's text colour: drawing and saving them at start-up cost as much as
// building the whole window, the first frame waiting on it.
QString comboArrowFile(ThemeMode mode)
{
    loadAppAssets();
    return mode == ThemeMode::dark ? QStringLiteral(":/theme/combo-arrow-dark.png")
                                   : QStringLiteral(":/theme/combo-arrow-light.png");
}

using Role = QColor AppTheme::Colors::*;

// Maps a role name to a pointer to the matching member, so one table serves both themes: the
// caller supplies the colour set that the pointer is applied to.
const QHash<QString, Role> &roles()
{
    using C = AppTheme::Colors;
    // Built on the first call and kept. A colour field has to be listed here before a sheet can
    // name it; outlineVariant, for one, is not, so "@outlineVariant" would be reported as unknown.
    // Names are case-sensitive.
    static const QHash<QString, Role> table {
        { QStringLiteral("primary"), &C::primary },
        { QStringLiteral("onPrimary"), &C::onPrimary },
        { QStringLiteral("primaryTint"), &C::primaryTint },
        { QStringLiteral("primaryDeep"), &C::primaryDeep },
        { QStringLiteral("primaryPale"), &C::primaryPale },
        { QStringLiteral("secondary"), &C::secondary },
        { QStringLiteral("error"), &C::error },
        { QStringLiteral("onError"), &C::onError },
        { QStringLiteral("dangerStrong"), &C::dangerStrong },
        { QStringLiteral("dangerTint"), &C::dangerTint },
        { QStringLiteral("warning"), &C::warning },
        { QStringLiteral("warningText"), &C::warningText },
        { QStringLiteral("warningTint"), &C::warningTint },
        { QStringLiteral("success"), &C::success },
        { QStringLiteral("successText"), &C::successText },
        { QStringLiteral("successStrong"), &C::successStrong },
        { QStringLiteral("successTint"), &C::successTint },
        { QStringLiteral("info"), &C::info },
        { QStringLiteral("surface"), &C::surface },
        { QStringLiteral("onSurface"), &C::onSurface },
        { QStringLiteral("mutedText"), &C::mutedText },
        { QStringLiteral("faintText"), &C::faintText },
        { QStringLiteral("inactiveText"), &C::inactiveText },
        { QStringLiteral("strongText"), &C::strongText },
        { QStringLiteral("iconText"), &C::iconText },
        { QStringLiteral("background"), &C::background },
        { QStringLiteral("windowBackground"), &C::windowBackground },
        { QStringLiteral("inputFill"), &C::inputFill },
        { QStringLiteral("inputBorder"), &C::inputBorder },
        { QStringLiteral("card"), &C::card },
        { QStringLiteral("border"), &C::border },
        { QStringLiteral("borderStrong"), &C::borderStrong },
        { QStringLiteral("snackBackground"), &C::snackBackground },
        { QStringLiteral("shadow"), &C::shadow },
        { QStringLiteral("neutral"), &C::neutral },
        { QStringLiteral("chatShare"), &C::chatShare },
        { QStringLiteral("switchOff"), &C::switchOff },
        { QStringLiteral("titleBar"), &C::titleBar },
        { QStringLiteral("onTitleBar"), &C::onTitleBar },
        { QStringLiteral("onSecondary"), &C::onSecondary },
        { QStringLiteral("onBackground"), &C::onBackground },
        { QStringLiteral("chartCollected"), &C::chartCollected },
        { QStringLiteral("chartDue"), &C::chartDue },
        { QStringLiteral("chartTrack"), &C::chartTrack },
        { QStringLiteral("chartAxis"), &C::chartAxis },
        { QStringLiteral("bookingPending"), &C::bookingPending },
        { QStringLiteral("bookingConfirmed"), &C::bookingConfirmed },
        { QStringLiteral("bookingCompleted"), &C::bookingCompleted },
        { QStringLiteral("bookingCancelled"), &C::bookingCancelled },
        { QStringLiteral("bookingOther"), &C::bookingOther },
        { QStringLiteral("stockInHand"), &C::stockInHand },
        { QStringLiteral("stockLow"), &C::stockLow },
        { QStringLiteral("stockOut"), &C::stockOut },
        { QStringLiteral("stockNearExpiry"), &C::stockNearExpiry },
        { QStringLiteral("stockExpired"), &C::stockExpired },
        { QStringLiteral("stockExpiredRow"), &C::stockExpiredRow },
        { QStringLiteral("paymentCash"), &C::paymentCash },
        { QStringLiteral("paymentUpi"), &C::paymentUpi },
        { QStringLiteral("paymentCard"), &C::paymentCard },
        { QStringLiteral("paymentCredit"), &C::paymentCredit },
        { QStringLiteral("paymentOther"), &C::paymentOther },
    };
    return table;
}

// Name of the dynamic property in which setSheet() keeps a widget's sheet with its roles still
// unresolved. apply() reads it to resolve the sheet again for another theme.
const char *const kSheetTemplate = "themeSheetTemplate";

// The statuses of bookings, stock and payments speak in the general roles,
// so in either look they follow what those roles are.
void setStatusRoles(AppTheme::Colors &c)
{
    // These are copies, not links. The general roles must have their final values before this
    // runs, which is why light() and dark() call it last; a change to warning afterwards would
    // leave bookingPending with the old colour.
    c.bookingPending = c.warning;
    c.bookingConfirmed = c.info;
    c.bookingCompleted = c.success;
    c.bookingCancelled = c.error;
    c.bookingOther = c.mutedText;
    c.stockInHand = c.success;
    c.stockLow = c.warning;
    c.stockNearExpiry = c.warning;
    c.stockOut = c.error;
    c.stockExpired = c.error;
    c.stockExpiredRow = c.dangerTint;
    c.paymentCash = c.success;
    c.paymentUpi = c.info;
    c.paymentCard = c.primary;
    c.paymentCredit = c.warning;
    c.paymentOther = c.mutedText;
}

} // namespace

AppTheme::Colors AppTheme::light()
{
    Colors c;
    c.mode = ThemeMode::light;
    // QColor ignores the top byte of a number given this way, so a six-digit value is fully
    // opaque: 0x0F9D7A is red 15, green 157, blue 122.
    c.primary = QColor(0x0F9D7A);
    c.onPrimary = Qt::white;
    c.secondary = QColor(0x3BAFDA);
    c.onSecondary = Qt::black;
    c.error = QColor(0xEF4444);
    c.onError = Qt::white;
    c.surface = Qt::white;
    c.onSurface = Qt::black;
    // Some fields copy another field of the same set, here and for outlineVariant, titleBar and
    // card. The source has to be assigned first, or the copy would take an unset colour.
    c.onSurfaceVariant = c.onSurface;
    c.mutedText = QColor(0x6B7280);
    c.background = Qt::white;
    c.onBackground = Qt::black;
    c.outlineVariant = c.onBackground;
    c.windowBackground = QColor(0xF4F7F6);
    c.titleBar = c.primary;
    c.onTitleBar = Qt::white;
    c.inputFill = Qt::white;
    c.inputBorder = QColor(0xE5E7EB);
    c.card = c.surface;
    c.cardElevation = 1;
    // The order matters, because chartColor() picks by position. With these six entries, index 6
    // starts again at the first colour.
    c.chartSeries = { QColor(0x0F9D7A), QColor(0x3BAFDA), QColor(0xF59E0B), QColor(0x10B981), QColor(0xEF4444),
        QColor(0x6B7280) };
    c.chartCollected = QColor(0x10B981);
    c.chartDue = QColor(0xEF4444);
    c.chartTrack = QColor(0xE5E7EB);
    c.chartAxis = QColor(0x9CA3AF);
    c.dangerStrong = QColor(0xC62828);
    c.dangerTint = QColor(0xFEE2E2);
    c.warning = QColor(0xF59E0B);
    c.warningText = QColor(0xB45309);
    c.warningTint = QColor(0xFEF3C7);
    c.success = QColor(0x10B981);
    c.successText = QColor(0x16A34A);
    c.successStrong = QColor(0x2E7D32);
    c.successTint = QColor(0xD1FAE5);
    c.info = QColor(0x3BAFDA);
    c.primaryTint = QColor(0xE6F5F1);
    c.primaryDeep = QColor(0x0B7A5F);
    c.primaryPale = QColor(0x4ECCA8);
    c.faintText = QColor(0x9CA3AF);
    c.inactiveText = QColor(0x9E9E9E);
    c.strongText = QColor(0x1F2937);
    c.iconText = QColor(0x374151);
    c.border = QColor(0xE5E7EB);
    c.borderStrong = QColor(0xD1D5DB);
    c.switchOff = QColor(0xCBD5E1);
    c.snackBackground = QColor(0x323232);
    c.shadow = Qt::black;
    c.neutral = QColor(128, 128, 128);
    c.chatShare = QColor(0x1DA851);
    setStatusRoles(c);
    return c;
}

AppTheme::Colors AppTheme::dark()
{
    Colors c;
    c.mode = ThemeMode::dark;
    c.primary = QColor(0x0F9D7A);
    c.onPrimary = Qt::black;
    c.secondary = QColor(0x3BAFDA);
    c.onSecondary = Qt::black;
    c.error = QColor(0xEF4444);
    c.onError = Qt::black;
    c.surface = QColor(0x1E1E1E);
    c.onSurface = Qt::white;
    c.onSurfaceVariant = c.onSurface;
    c.mutedText = QColor(0x9CA3AF);
    c.background = QColor(0x121212);
    c.onBackground = Qt::white;
    c.outlineVariant = c.onBackground;
    c.windowBackground = QColor(0x121212);
    // The title bar takes the dark surface grey here, where the light set gives it the primary
    // colour.
    c.titleBar = QColor(0x1E1E1E);
    c.onTitleBar = Qt::white;
    c.inputFill = QColor(0x2C2C2C);
    c.inputBorder = QColor(0x444444);
    c.card = QColor(0x1E1E1E);
    c.cardElevation = 2;
    // Same order of hues as in the light set, in lighter shades, so a series keeps its place and
    // its general colour when the theme changes.
    c.chartSeries = { QColor(0x2BB894), QColor(0x5CC3E6), QColor(0xFBBF24), QColor(0x34D399), QColor(0xF87171),
        QColor(0x9CA3AF) };
    c.chartCollected = QColor(0x34D399);
    c.chartDue = QColor(0xF87171);
    c.chartTrack = QColor(0x3A3A3A);
    c.chartAxis = QColor(0x6B6B6B);
    c.dangerStrong = QColor(0xEF5350);
    c.dangerTint = QColor(0x4A1F1F);
    c.warning = QColor(0xF59E0B);
    c.warningText = QColor(0xFBBF24);
    c.warningTint = QColor(0x3D3215);
    c.success = QColor(0x10B981);
    c.successText = QColor(0x34D399);
    c.successStrong = QColor(0x2E7D32);
    c.successTint = QColor(0x1B3A2E);
    c.info = QColor(0x3BAFDA);
    c.primaryTint = QColor(0x1B3A33);
    c.primaryDeep = QColor(0x2BB894);
    c.primaryPale = QColor(0x4ECCA8);
    c.faintText = QColor(0x7A7A7A);
    c.inactiveText = QColor(0x777777);
    c.strongText = QColor(0xF3F4F6);
    c.iconText = QColor(0xD1D5DB);
    c.border = QColor(0x3A3A3A);
    c.borderStrong = QColor(0x4B4B4B);
    c.switchOff = QColor(0x555555);
    c.snackBackground = QColor(0x323232);
    c.shadow = Qt::black;
    c.neutral = QColor(128, 128, 128);
    c.chatShare = QColor(0x1DA851);
    setStatusRoles(c);
    return c;
}

QColor AppTheme::chartColor(const Colors &colors, int index)
{
    const QList<QColor> &series = colors.chartSeries;
    const int n = static_cast<int>(series.size());
    // An empty series falls back to the primary colour; the remainder below would otherwise divide
    // by zero.
    if (n == 0)
        return colors.primary;
    // The remainder of a negative number is negative or zero in C++, so n is added before the
    // second remainder. With six colours, index 7 gives 1, and index -1 gives -1, then 5, then 5.
    return series.at(((index % n) + n) % n);
}

QPalette AppTheme::palette(const Colors &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.windowBackground);
    p.setColor(QPalette::WindowText, c.onBackground);
    p.setColor(QPalette::Base, c.surface);
    // The alternate row shade is fixed per mode and is not read from the colour set, so a change
    // to windowBackground does not carry over to it.
    p.setColor(QPalette::AlternateBase, c.mode == ThemeMode::dark ? QColor(0x2C2C2C) : QColor(0xF4F7F6));
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::PlaceholderText, c.mode == ThemeMode::dark ? QColor(0x9E9E9E) : QColor(0x9CA3AF));
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, c.mode == ThemeMode::dark ? QColor(0x2C2C2C) : QColor(0x374151));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::BrightText, c.error);
    // The calls above name no colour group and so set a role for the active, inactive and disabled
    // states alike. The disabled colours must therefore come after them, or they would be
    // overwritten.
    const QColor muted = c.mode == ThemeMode::dark ? QColor(0x777777) : QColor(0x9CA3AF);
    p.setColor(QPalette::Disabled, QPalette::Text, muted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    return p;
}

QString AppTheme::styleSheet(const Colors &c)
{
    // The sheet is built from blocks whose order counts: where two rules weigh the same, the later
    // one wins. The general look of a widget type comes first, then the looks chosen by a
    // property. The numbered markers are filled by one arg() call per block, so a marker may be
    // used several times and in any order.
    const QString primary = hex(c.primary);
    // The disabled ground is a fixed muted shade for each mode, so it does not follow a change to
    // the primary colour.
    const QString disabledButton = c.mode == ThemeMode::dark ? QStringLiteral("#2F4F47") : QStringLiteral("#9FD6C8");
    QString s;
    s += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit {"
                        " background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 9px 11px;"
                        " selection-background-color: %4; }\n")
             .arg(hex(c.inputFill), hex(c.onSurface), hex(c.inputBorder), primary);
    // The focused border is 2 px; the padding shrinks by 1 px so the text does not move.
    s += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus,"
                        " QDoubleSpinBox:focus, QComboBox:focus, QDateEdit:focus {"
                        " border: 2px solid %1; padding: 8px 10px; }\n")
             .arg(primary);
    // Overrides the right padding of the shared field rules above, so it has to follow them. The
    // 30 px keep the text clear of the 28 px arrow area. With focus the border grows from 1 to 2
    // px and the padding drops to 29, so the sum stays 31.
    s += QStringLiteral("QComboBox { padding-right: 30px; }\n"
                        "QComboBox:focus { padding-right: 29px; }\n"
                        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                        " width: 28px; border: none; background: transparent; }\n");
    s += QStringLiteral("QComboBox::down-arrow { image: url(%1); width: 20px; height: 20px; }\n")
             .arg(comboArrowFile(c.mode));
    // The date box takes the combo box's arrow: without it the platform draws its own button, a dark
    // line beside the arrow.
    s += QStringLiteral("QDateEdit[calendarPopup=\"true\"] { padding-right: 30px; }\n"
                        "QDateEdit[calendarPopup=\"true\"]:focus { padding-right: 29px; }\n"
                        "QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                        " width: 28px; border: none; background: transparent; }\n"
                        "QDateEdit::down-arrow { image: url(%1); width: 20px; height: 20px; }\n")
             .arg(comboArrowFile(c.mode));
    // A password is masked with the interface face's own bullet. The style's choice, a black
    // circle, is not in that face: it came from whichever installed face had one (so it looked
    // different on every desktop), and finding it searched the installed faces before the
    // login form's first frame.
    s += QStringLiteral("QLineEdit { lineedit-password-character: 8226; }\n");
    // The error property turns the border red and outweighs the plain focus rule, so a field with
    // a problem stays red while it is edited. Border and padding again add up the same: 1 + 9 and
    // 2 + 8.
    s += QStringLiteral("QLineEdit[error=\"true\"] { border: 1px solid %1; padding: 9px 11px; }\n"
                        "QLineEdit[error=\"true\"]:focus { border: 2px solid %1; padding: 8px 10px; }\n")
             .arg(hex(c.error));
    // The base look that the variants, chips, fields and filters below start from; whatever they
    // don't set, such as the variants' corner radius and font size, comes from here. A change here
    // reaches them too. lighter(110) raises the brightness by a tenth and darker(115) divides it
    // by 1.15.
    s += QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                        " padding: 10px 18px; font-size: 15px; font-weight: 600; }\n"
                        "QPushButton:hover { background: %2; }\n"
                        "QPushButton:pressed { background: %3; }\n"
                        "QPushButton:disabled { background: %4; color: rgba(255, 255, 255, 0.85); }\n")
             .arg(primary, hex(c.primary.lighter(110)), hex(c.primary.darker(115)), disabledButton);
    // A rule with one property weighs as much as QPushButton:hover, so this block must stay after
    // the base block. Placed before it, a hovered text button would get the filled hover ground
    // instead of the light tint.
    s += QStringLiteral("QPushButton[variant=\"text\"] { background: transparent; color: %1; padding: 6px 10px; }\n"
                        "QPushButton[variant=\"text\"]:hover { background: %2; }\n"
                        "QPushButton[variant=\"outlined\"] { background: transparent; color: %1;"
                        " border: 1px solid %3; }\n"
                        "QPushButton[variant=\"outlined\"]:hover { background: %2; }\n")
             .arg(primary, rgba(c.primary, 0.08), hex(c.inputBorder));
    // A button that reads as a field (a date, a time that opens its picker): the input's ground and
    // outline, and the placeholder's grey while nothing is chosen.
    s += QStringLiteral("QPushButton[field=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                        " border-radius: 6px; padding: 6px 10px; text-align: left; font-weight: 400; }\n"
                        "QPushButton[field=\"true\"]:hover { background: %1; border-color: %4; }\n"
                        "QPushButton[field=\"true\"]:focus { border-color: %4; }\n"
                        "QPushButton[field=\"true\"][empty=\"true\"], QPushButton[field=\"true\"]:disabled {"
                        " background: %1; color: %5; }\n")
             .arg(hex(c.inputFill), hex(c.onSurface), hex(c.borderStrong), primary, hex(c.faintText));
    // Choice chips (payment method, unit): the picked one reads at a glance
    // in both themes, tinted and outlined in the brand colour.
    // Push buttons take the same look, so a chip never reads as a filled (picked) button.
    s += QStringLiteral("QToolButton[chip=\"true\"], QPushButton[chip=\"true\"] { background: transparent; color: %1;"
                        " border: 1px solid %2; border-radius: 8px; padding: 4px 10px; }\n"
                        "QPushButton[chip=\"true\"] { font-size: 13px; font-weight: 400; }\n"
                        "QToolButton[chip=\"true\"]:hover, QPushButton[chip=\"true\"]:hover { background: %4; }\n"
                        "QToolButton[chip=\"true\"]:checked, QPushButton[chip=\"true\"]:checked { background: %5;"
                        " color: %7; border: 1px solid %3; font-weight: 700; }\n"
                        "QToolButton[chip=\"true\"]:disabled, QPushButton[chip=\"true\"]:disabled { color: %6; }\n")
             .arg(hex(c.onSurface), hex(c.inputBorder), primary, rgba(c.primary, 0.08),
                 rgba(c.primary, c.mode == ThemeMode::dark ? 0.28 : 0.14),
                 c.mode == ThemeMode::dark ? QStringLiteral("#777777") : QStringLiteral("#9CA3AF"),
                 // On the pale tint of the light theme the brand teal alone is too faint to read.
                 c.mode == ThemeMode::dark ? primary : hex(c.primary.darker(140)));
    // The hover tint is made from the text colour, so it darkens the ground in the light theme and
    // lightens it in the dark one.
    s += QStringLiteral("QToolButton[iconButton=\"true\"] { background: transparent; border: none; border-radius: 6px;"
                        " padding: 3px; }\n"
                        "QToolButton[iconButton=\"true\"]:hover { background: %1; }\n")
             .arg(rgba(c.onSurface, 0.08));
    // Follows the same pattern as the plain, text and outlined buttons, with the error colour in
    // place of the primary. The 40 percent error colour serves twice: as the ground of a disabled
    // filled button and as the text of a disabled flat one.
    s += QStringLiteral(
        "QPushButton[variant=\"danger\"] { background: %1; color: white; }\n"
        "QPushButton[variant=\"danger\"]:hover { background: %2; }\n"
        "QPushButton[variant=\"danger\"]:pressed { background: %3; }\n"
        "QPushButton[variant=\"danger\"]:disabled { background: %6; }\n"
        "QPushButton[variant=\"dangerText\"] { background: transparent; color: %1; padding: 6px 10px; }\n"
        "QPushButton[variant=\"dangerText\"]:hover { background: %4; }\n"
        "QPushButton[variant=\"dangerOutlined\"] { background: transparent; color: %1;"
        " border: 1px solid %5; }\n"
        "QPushButton[variant=\"dangerOutlined\"]:hover { background: %4; }\n"
        "QPushButton[variant=\"dangerText\"]:disabled, QPushButton[variant=\"dangerOutlined\"]:disabled {"
        " color: %6; }\n")
             .arg(hex(c.error), hex(c.error.lighter(110)), hex(c.error.darker(115)), rgba(c.error, 0.08),
                 rgba(c.error, 0.5), rgba(c.error, 0.4));
    // The tone names are the values that setTone() writes to the property. A name without a rule
    // here leaves the label in its ordinary colour, with no warning.
    s += QStringLiteral("QLabel[tone=\"muted\"] { color: %1; }\n"
                        "QLabel[tone=\"caption\"] { color: %1; font-size: 11px; }\n"
                        "QLabel[tone=\"faint\"] { color: %2; }\n"
                        "QLabel[tone=\"strong\"] { color: %3; }\n"
                        "QLabel[tone=\"primary\"] { color: %4; }\n"
                        "QLabel[tone=\"danger\"] { color: %5; }\n"
                        "QLabel[tone=\"warning\"] { color: %6; }\n"
                        "QLabel[tone=\"success\"] { color: %7; }\n")
             .arg(hex(c.mutedText), hex(c.faintText), hex(c.strongText), primary, hex(c.error), hex(c.warningText),
                 hex(c.success));
    // A form field's problem under it: small text, so the stronger danger keeps it readable.
    s += QStringLiteral("QLabel[tone=\"problem\"] { color: %1; }\n").arg(hex(c.dangerStrong));
    s += QStringLiteral("QFrame[divider=\"true\"] { color: %1; }\n").arg(hex(c.border));
    s += QStringLiteral("QLabel[heading=\"list\"] { font-size: 18px; font-weight: 700; }\n"
                        "QLabel[heading=\"card\"] { font-size: 16px; font-weight: 700; }\n"
                        "QLabel[heading=\"group\"] { font-weight: 600; }\n");
    // The selected item states its text colour again because its ground is only a faint tint. The
    // palette's highlighted text is white and would hardly show on that tint in the light theme.
    s += QStringLiteral("QListWidget[results=\"true\"], QTableWidget[results=\"true\"] { background: %1; color: %2;"
                        " border: 1px solid %3; border-radius: 8px; }\n"
                        "QListWidget[results=\"true\"]::item { padding: 6px 8px; }\n"
                        "QListWidget[results=\"true\"]::item:hover { background: %4; }\n"
                        "QListWidget[results=\"true\"]::item:selected, QTableWidget[results=\"true\"]::item:selected {"
                        " background: %5; color: %2; }\n")
             .arg(hex(c.surface), hex(c.onSurface), hex(c.border), rgba(c.primary, 0.06),
                 rgba(c.primary, c.mode == ThemeMode::dark ? 0.28 : 0.14));
    // A tab has no border until it gets focus, so the focus rule takes the full 2 px off the
    // padding: 6 becomes 4 and 12 becomes 10, and the tab keeps its size.
    s += QStringLiteral("QToolButton[tab=\"true\"] { color: %1; font-weight: 500; border: none; padding: 6px 12px;"
                        " border-radius: 8px; }\n"
                        "QToolButton[tab=\"true\"]:checked { color: %2; font-weight: 700; background: %3; }\n"
                        "QToolButton[tab=\"true\"]:focus { border: 2px solid %2; padding: 4px 10px; }\n")
             .arg(hex(c.mutedText), primary, rgba(c.primary, 0.14));
    // The checked rule comes after the hover rule of equal weight, so a picked filter keeps its
    // stronger tint under the mouse. In the light theme its text is the primary darkened by 140:
    // the brightest channel, 157, falls to about 112.
    s += QStringLiteral("QPushButton[filter=\"true\"] { background: transparent; color: %1; border: 1px solid %2;"
                        " border-radius: 14px; padding: 4px 14px; font-weight: 500; }\n"
                        "QPushButton[filter=\"true\"]:hover { background: %3; }\n"
                        "QPushButton[filter=\"true\"]:checked { background: %4; color: %5; border-color: %6; }\n"
                        "QPushButton[filter=\"true\"]:focus { border-color: %6; }\n")
             .arg(hex(c.onSurface), hex(c.borderStrong), rgba(c.primary, 0.08),
                 rgba(c.primary, c.mode == ThemeMode::dark ? 0.28 : 0.15),
                 c.mode == ThemeMode::dark ? primary : hex(c.primary.darker(140)), primary);
    // A QFrame selector also matches subclasses such as QLabel, so the property is what limits
    // this to widgets marked as cards.
    s += QStringLiteral("QFrame[card=\"true\"] { background: %1; border-radius: 12px; }\n").arg(hex(c.card));
    // The same two grounds are set as ToolTipBase in palette(); change both together.
    s += QStringLiteral("QToolTip { color: white; background: %1; border: none; padding: 4px 8px; }\n")
             .arg(c.mode == ThemeMode::dark ? QStringLiteral("#2C2C2C") : QStringLiteral("#374151"));
    return s;
}

void AppTheme::apply(ThemeMode mode)
{
    // Stored first, because the palette, the application sheet and the widget sheets below are all
    // made from it.
    g_current = colors(mode);
    QApplication::setPalette(palette(g_current));
    // The cast gives null when the running application is not a QApplication, and the style sheets
    // are then left alone.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        SharedIconStyle::install();
        app->setStyleSheet(styleSheet(g_current));
        for (QWidget *w : QApplication::allWidgets()) {
            // Only widgets that got their sheet through setSheet() carry the template. Others
            // return an invalid value and keep their own sheet, so colours written straight into
            // one do not follow the theme.
            const QVariant sheet = w->property(kSheetTemplate);
            if (sheet.isValid())
                w->setStyleSheet(resolve(sheet.toString(), g_current));
        }
    }
}

QColor AppTheme::role(const Colors &colors, QStringView name)
{
    // An unknown name yields an invalid QColor, which callers have to check, as resolve() does.
    const auto it = roles().constFind(name.toString());
    return it == roles().constEnd() ? QColor() : colors.*(it.value());
}

QStringList AppTheme::roleNames()
{
    QStringList names = roles().keys();
    // A hash returns its keys in no fixed order; sorting makes the list the same on each call and
    // each run.
    names.sort();
    return names;
}

QString AppTheme::css(const QColor &color)
{
    // An opaque colour becomes "#rrggbb". Otherwise the alpha is rounded to three decimals: 128 of
    // 255 is 0.50196, times 1000 rounds to 502, and is written as 0.502.
    return color.alpha() == 255 ? hex(color) : rgba(color, qRound(color.alphaF() * 1000) / 1000.0);
}

QString AppTheme::resolve(const QString &sheet, const Colors &colors)
{
    // "@role" or "@role:alpha" (digits, at most one point, a digit last), read by
    // hand: every view's sheets pass through here, most of them with no role at all.
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = sheet.size();
    QString out;
    // Marks the first character not yet copied to the result. Text between two roles is copied in
    // one piece when the next role is found.
    qsizetype from = 0;
    for (qsizetype at = sheet.indexOf(u'@'); at >= 0 && at < n; at = sheet.indexOf(u'@', at)) {
        qsizetype end = at + 1;
        while (end < n && isLetter(sheet.at(end)))
            ++end;
        // An "@" with no letter after it is ordinary text. The search moves on by one, and since
        // from stays put, the sign is copied along with the text around it.
        if (end == at + 1) {
            ++at;
            continue;
        }
        const QStringView name = QStringView(sheet).mid(at + 1, end - at - 1);
        QStringView alpha;
        // A colon counts as part of the role only if a number follows. In "@primary:0.14;" the
        // alpha is "0.14". In "@primary:1." it is "1" and the point stays in the text, and in
        // "@primary:hover" there is none, so the colon stays too.
        if (end < n && sheet.at(end) == u':') {
            qsizetype whole = end + 1;
            while (whole < n && isDigit(sheet.at(whole)))
                ++whole;
            qsizetype last = whole;
            if (whole + 1 < n && sheet.at(whole) == u'.' && isDigit(sheet.at(whole + 1))) {
                last = whole + 1;
                while (last < n && isDigit(sheet.at(last)))
                    ++last;
            }
            // If last has not moved past the colon, no digits were read, and end still points at
            // the colon.
            if (last > end + 1) {
                alpha = QStringView(sheet).mid(end + 1, last - end - 1);
                end = last;
            }
        }
        // For "color: @error:0.5;" the sign is at 7 and end is 17. "color: " is copied here, the
        // light theme's colour follows as "rgba(239, 68, 68, 0.5)", and the semicolon is left for
        // the next copy.
        out += QStringView(sheet).mid(from, at - from);
        const QColor c = role(colors, name);
        // An unknown role is logged and put back as written, alpha included, so one misspelt name
        // does not stop the rest of the sheet from being resolved.
        if (!c.isValid()) {
            qWarning("AppTheme: no colour role \"%s\" in a style sheet", qPrintable(name.toString()));
            out += QStringView(sheet).mid(at, end - at);
        } else if (!alpha.isEmpty()) {
            // The alpha as written: a colour keeps it in 16 bits and would give back 0.140002.
            out += rgba(c, alpha.toDouble());
        } else {
            out += css(c);
        }
        // Both move past the role, so the search goes on in the remaining source text and never
        // looks into the colour just written.
        from = at = end;
    }
    // A replaced role always ends past position 0, so from is still 0 only if nothing was
    // replaced. The sheet then goes back as it came, and out was never filled.
    if (from == 0)
        return sheet;
    out += QStringView(sheet).mid(from);
    return out;
}

void AppTheme::setSheet(QWidget *widget, const QString &sheet)
{
    // The sheet is stored with its roles unresolved, or a theme change would have nothing left to
    // replace. An invalid value removes the property, so apply() passes over a widget whose sheet
    // was cleared.
    widget->setProperty(kSheetTemplate, sheet.isEmpty() ? QVariant() : QVariant(sheet));
    widget->setStyleSheet(resolve(sheet, g_current));
}

void AppTheme::setTone(QWidget *widget, const char *tone)
{
    // Stored as a QString, so setHook() compares like with like when the same tone is set again.
    setHook(widget, "tone", QString::fromLatin1(tone));
}

void AppTheme::setHook(QWidget *widget, const char *name, const QVariant &value)
{
    // Setting the same value again costs no restyling, so callers may do it on each refresh.
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Changing a property does not by itself make Qt match selectors such as [tone="muted"] again.
    // Taking the style off the widget and putting it back does, and it has to happen after the new
    // value is set.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

const AppTheme::Colors &AppTheme::current()
{
    return g_current;
}

// Every program with widgets looks up the theme, so the guards ride along
// with it and no window, dialog or test has to remember to install them.
namespace
{
// Runs once while the application object is being constructed, through the macro below, so it must
// not count on windows or on an earlier apply().
void installGuards()
{
    WheelGuard::install();
    StyleCacheGuard::install();
    KeyboardGuard::install();
    FocusInView::install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installGuards)
