#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>

enum class ThemeMode { light, dark };

/// The application's light and dark looks: a palette, the colours that
/// custom-drawn views read, and one style sheet for the standard widgets.
///
/// Style sheet hooks for views:
///   QFrame[card="true"]               a card (radius 12, surface colour)
///   QPushButton                       a raised primary button (radius 10)
///   QPushButton[variant="text"]       a flat text button in the primary colour
///   QPushButton[variant="outlined"]   an outlined button
///   QLineEdit[error="true"]           a field with a validation error (re-polish after setting)
class AppTheme final
{
public:
    struct Colors {
        ThemeMode mode = ThemeMode::light;
        QColor primary;
        QColor onPrimary;
        QColor secondary;
        QColor onSecondary;
        QColor error;
        QColor onError;
        QColor surface;
        QColor onSurface;
        /// Not defined by either theme; views fall back to `onSurface`.
        QColor onSurfaceVariant;
        /// Secondary text beside a main one (a generic name under a medicine's name).
        QColor mutedText;
        /// Quieter still: empty-state icons and row chevrons that only hint.
        QColor faintText;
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
        /// Series of a chart in order (slices of a ring, bars of a legend):
        /// each differs clearly in hue from the next and, for six or fewer
        /// series, the last from the first.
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

    /// The colour of series `index` of `count` around a ring: the series in
    /// turn, except that a last one that would take the first one's colour
    /// beside it takes another that differs from both its neighbours.
    ///   count 7: teal, amber, blue, red, violet, grey, then red (not teal)
    static QColor chartColor(const Colors &colors, int index, int count);

    /// The teal that date pickers and the brand use whatever the theme.
    static QColor brandPrimary() { return QColor(0x0F, 0x9D, 0x7A); }
};
