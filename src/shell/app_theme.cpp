#include "app_theme.h"

#include "app_assets.h"
#include "wheel_guard.h"

#include <QApplication>

namespace
{

AppTheme::Colors g_current = AppTheme::light();

QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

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

} // namespace

AppTheme::Colors AppTheme::light()
{
    Colors c;
    c.mode = ThemeMode::light;
    c.primary = QColor(0x0F9D7A);
    c.onPrimary = Qt::white;
    c.secondary = QColor(0x3BAFDA);
    c.onSecondary = Qt::black;
    c.error = QColor(0xEF4444);
    c.onError = Qt::white;
    c.surface = Qt::white;
    c.onSurface = Qt::black;
    c.onSurfaceVariant = c.onSurface;
    c.mutedText = QColor(0x6B7280);
    c.faintText = QColor(0x9CA3AF);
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
    c.chartSeries = { QColor(0x0F9D7A), QColor(0xF59E0B), QColor(0x3B82F6), QColor(0xEF4444), QColor(0x8B5CF6),
        QColor(0x6B7280) };
    c.chartCollected = QColor(0x10B981);
    c.chartDue = QColor(0xEF4444);
    c.chartTrack = QColor(0xE5E7EB);
    c.chartAxis = QColor(0x9CA3AF);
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
    c.faintText = QColor(0x6B7280);
    c.background = QColor(0x121212);
    c.onBackground = Qt::white;
    c.outlineVariant = c.onBackground;
    c.windowBackground = QColor(0x121212);
    c.titleBar = QColor(0x1E1E1E);
    c.onTitleBar = Qt::white;
    c.inputFill = QColor(0x2C2C2C);
    c.inputBorder = QColor(0x444444);
    c.card = QColor(0x1E1E1E);
    c.cardElevation = 2;
    c.chartSeries = { QColor(0x2BB894), QColor(0xFBBF24), QColor(0x60A5FA), QColor(0xF87171), QColor(0xA78BFA),
        QColor(0xE5E7EB) };
    c.chartCollected = QColor(0x34D399);
    c.chartDue = QColor(0xF87171);
    c.chartTrack = QColor(0x3A3A3A);
    c.chartAxis = QColor(0x6B6B6B);
    return c;
}

QColor AppTheme::chartColor(const Colors &colors, int index, int count)
{
    const QList<QColor> &series = colors.chartSeries;
    const int n = static_cast<int>(series.size());
    if (n == 0)
        return colors.primary;
    const int slot = ((index % n) + n) % n;
    // Around a ring the last series touches the first; a repeat of the
    // first colour there would merge two slices. The middle of the series
    // differs from both the first and the one before the last.
    if (n >= 3 && count > 1 && index == count - 1 && slot == 0)
        return series.at(n / 2 == n - 1 ? 1 : n / 2);
    return series.at(slot);
}

QPalette AppTheme::palette(const Colors &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.windowBackground);
    p.setColor(QPalette::WindowText, c.onBackground);
    p.setColor(QPalette::Base, c.surface);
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
    const QColor muted = c.mode == ThemeMode::dark ? QColor(0x777777) : QColor(0x9CA3AF);
    p.setColor(QPalette::Disabled, QPalette::Text, muted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    return p;
}

QString AppTheme::styleSheet(const Colors &c)
{
    const QString primary = hex(c.primary);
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
    s += QStringLiteral("QComboBox { padding-right: 30px; }\n"
                        "QComboBox:focus { padding-right: 29px; }\n"
                        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                        " width: 28px; border: none; background: transparent; }\n");
    s += QStringLiteral("QComboBox::down-arrow { image: url(%1); width: 20px; height: 20px; }\n")
             .arg(comboArrowFile(c.mode));
    s += QStringLiteral("QLineEdit[error=\"true\"] { border: 1px solid %1; padding: 9px 11px; }\n"
                        "QLineEdit[error=\"true\"]:focus { border: 2px solid %1; padding: 8px 10px; }\n")
             .arg(hex(c.error));
    s += QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                        " padding: 10px 18px; font-size: 15px; font-weight: 600; }\n"
                        "QPushButton:hover { background: %2; }\n"
                        "QPushButton:pressed { background: %3; }\n"
                        "QPushButton:disabled { background: %4; color: rgba(255, 255, 255, 0.85); }\n")
             .arg(primary, hex(c.primary.lighter(110)), hex(c.primary.darker(115)), disabledButton);
    s += QStringLiteral("QPushButton[variant=\"text\"] { background: transparent; color: %1; padding: 6px 10px; }\n"
                        "QPushButton[variant=\"text\"]:hover { background: %2; }\n"
                        "QPushButton[variant=\"outlined\"] { background: transparent; color: %1;"
                        " border: 1px solid %3; }\n"
                        "QPushButton[variant=\"outlined\"]:hover { background: %2; }\n")
             .arg(primary, rgba(c.primary, 0.08), hex(c.inputBorder));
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
    s += QStringLiteral("QToolButton[iconButton=\"true\"] { background: transparent; border: none; border-radius: 6px;"
                        " padding: 3px; }\n"
                        "QToolButton[iconButton=\"true\"]:hover { background: %1; }\n")
             .arg(rgba(c.onSurface, 0.08));
    s += QStringLiteral("QFrame[card=\"true\"] { background: %1; border-radius: 12px; }\n").arg(hex(c.card));
    s += QStringLiteral("QToolTip { color: white; background: %1; border: none; padding: 4px 8px; }\n")
             .arg(c.mode == ThemeMode::dark ? QStringLiteral("#2C2C2C") : QStringLiteral("#374151"));
    return s;
}

void AppTheme::apply(ThemeMode mode)
{
    g_current = colors(mode);
    QApplication::setPalette(palette(g_current));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(styleSheet(g_current));
}

const AppTheme::Colors &AppTheme::current()
{
    return g_current;
}

// Every program with widgets looks up the theme, so the guard rides along
// with it and no window, dialog or test has to remember to install it.
namespace
{
void installWheelGuard()
{
    WheelGuard::install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installWheelGuard)
