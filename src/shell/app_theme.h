#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

class QWidget;

enum class ThemeMode { light, dark };

/// The application's light and dark looks: a palette, the colours that
/// custom-drawn views read, and one style sheet for the standard widgets.
///
/// Style sheet hooks for views:
///   QFrame[card="true"]               a card (radius 12, surface colour)
///   QPushButton                       a raised primary button (radius 10)
///   QPushButton[variant="text"]       a flat text button in the primary colour
///   QPushButton[variant="outlined"]   an outlined button
///   QPushButton[variant="danger"]     a filled destructive button (the one main action of a confirm)
///   QPushButton[variant="dangerText"] a flat text button in the danger colour
///   QPushButton[variant="dangerOutlined"] an outlined destructive button
///   QPushButton[field="true"]        a button that reads as a field (a date that opens its picker);
///                                     with [empty="true"] it shows its prompt in the placeholder's grey
///   QLineEdit[error="true"]           a field with a validation error (re-polish after setting)
///   QLabel[tone="..."]                text in a role: muted, caption (muted, small), faint, strong,
///                                     primary, danger, warning, success, problem (a field's failed check)
///   QLabel[heading="list"|"card"|"group"] a section's list title ("Bookings (17)"), one size in every
///                                     section; "card": a dialog's or a card's title; "group": a group's caption
///   QListWidget[results="true"]       a list of search results or picks in a dialog (also a QTableWidget)
///   QFrame[divider="true"]            a line (an HLine or VLine frame, or a thin filled frame)
///   QToolButton[tab="true"]           a checkable tab of a section's tab bar
///   QPushButton[filter="true"]        a checkable round filter chip ("30 days", "Low stock")
///
/// Views that need a role inside a style sheet of their own write it as
/// `@role` or `@role:alpha` (`"color: @mutedText;"`, `"background: @primary:0.14;"`) and set it with
/// `setSheet`, which fills in the current look and again whenever the look changes.
class AppTheme final
{
public:
    struct Colors {
        ThemeMode mode = ThemeMode::light;
        QColor primary;
        QColor onPrimary;
        QColor secondary;
        QColor onSecondary;
        /// Danger: errors, amounts owed, destructive actions.
        QColor error;
        QColor onError;
        /// A stronger danger for error text on a plain page and the error toast.
        QColor dangerStrong;
        /// The pale ground of a danger row or note.
        QColor dangerTint;
        QColor warning;
        /// Warning text and icons on a page or on `warningTint`.
        QColor warningText;
        QColor warningTint;
        QColor success;
        /// Success text (a settled amount, a connected state) readable on a page or on `successTint`.
        QColor successText;
        /// The success toast and notice text.
        QColor successStrong;
        QColor successTint;
        QColor info;
        /// The pale brand ground behind a picked row, a badge, an amount box.
        QColor primaryTint;
        /// A deeper brand shade (the start of the login gradient, a figure's icon).
        QColor primaryDeep;
        /// A paler brand shade (a figure's icon beside the deeper ones).
        QColor primaryPale;
        QColor surface;
        QColor onSurface;
        /// Not defined by either theme; views fall back to `onSurface`.
        QColor onSurfaceVariant;
        /// Secondary text beside a main one (a generic name under a medicine's name).
        QColor mutedText;
        /// Quieter still: hints, chevrons, the icons of empty pages.
        QColor faintText;
        /// Text of a thing no longer in force (a cancelled bill).
        QColor inactiveText;
        /// Headings and emphasised text that is darker than body text in the light look.
        QColor strongText;
        /// Icons of icon buttons in a bar.
        QColor iconText;
        /// Lines, card outlines and dividers.
        QColor border;
        /// Outlines of buttons, chips and panels that must show against a card.
        QColor borderStrong;
        /// The track of a switch that is off.
        QColor switchOff;
        QColor snackBackground;
        /// A mid grey that, made translucent, reads on either ground (soft lines, quiet panels).
        QColor neutral;
        /// Drop shadows; users give the alpha.
        QColor shadow;
        /// The icon of sharing over a chat app.
        QColor chatShare;
        /// Booking status colours.
        QColor bookingPending;
        QColor bookingConfirmed;
        QColor bookingCompleted;
        QColor bookingCancelled;
        QColor bookingOther;
        /// Stock status colours: enough in hand, low, out of stock, expiring soon, expired (text and the
        /// ground of its row).
        QColor stockInHand;
        QColor stockLow;
        QColor stockOut;
        QColor stockNearExpiry;
        QColor stockExpired;
        QColor stockExpiredRow;
        /// Payment method colours.
        QColor paymentCash;
        QColor paymentUpi;
        QColor paymentCard;
        QColor paymentCredit;
        QColor paymentOther;
        QColor background;
        QColor onBackground;
        /// Not defined by either theme; lines fall back to `onBackground`.
        QColor outlineVariant;
        QColor windowBackground;
        QColor titleBar;
        QColor onTitleBar;
        QColor inputFill;
        QColor inputBorder;
        QColor card;
        int cardElevation = 1;
        /// Series of a chart in order (slices of a ring, dots of a legend):
        /// teal, blue, amber, green, red, grey.
        QList<QColor> chartSeries;
        /// The paid part of a money bar and the part still owed.
        QColor chartCollected;
        QColor chartDue;
        /// The empty track behind a bar, and the axis and grid lines.
        QColor chartTrack;
        QColor chartAxis;
    };

    static Colors light();
    static Colors dark();
    static Colors colors(ThemeMode mode) { return mode == ThemeMode::dark ? dark() : light(); }

    static QPalette palette(const Colors &colors);
    static QString styleSheet(const Colors &colors);

    /// Installs the look on the application and remembers it for `current`.
    static void apply(ThemeMode mode);
    /// The colours of the look last applied (light before any).
    static const Colors &current();

    /// The colour of series `index`, the series in turn and then again from
    /// the start: 0 teal, 1 blue, 5 grey, 6 teal.
    static QColor chartColor(const Colors &colors, int index);

    /// The brand's teal, the same whatever the theme.
    static QColor brandPrimary() { return QColor(0x0F, 0x9D, 0x7A); }

    /// The role named `name` ("mutedText", "primary", ...); invalid for a name that is no role.
    static QColor role(const Colors &colors, QStringView name);
    /// The names `role` knows, sorted.
    static QStringList roleNames();
    /// A style sheet colour: `#rrggbb`, or `rgba(...)` when `color` is translucent.
    static QString css(const QColor &color);
    /// `sheet` with every `@role` and `@role:alpha` replaced by the role's colour in `colors`.
    static QString resolve(const QString &sheet, const Colors &colors);
    /// Sets `widget`'s style sheet from the role template `sheet` in the current look, and
    /// again from the same template whenever the look changes.
    static void setSheet(QWidget *widget, const QString &sheet);
    /// Sets `widget`'s `tone` (see above) and re-polishes it so a change shows at once.
    static void setTone(QWidget *widget, const char *tone);
    /// Sets `widget`'s style sheet hook `name` (`empty`, a day's look) to `value` and, when that
    /// changes it, re-polishes the widget so the change shows at once.
    static void setHook(QWidget *widget, const char *name, const QVariant &value);
    /// `color` with its alpha replaced.
    static QColor withAlpha(QColor color, int alpha)
    {
        color.setAlpha(alpha);
        return color;
    }
};
