/*
 * Builds the main window around one application context. The constructor settles that context and
 * fills it when needed, then applies the theme and lays out the root gate without margins. The
 * context has to be ready first, because both the theme and the gate are taken from it. Later
 * theme changes come by signal to the method that applied the first one.
 */
#include "velora_desk_app.h"

#include "app_context.h"
#include "app_icon_engine.h"
#include "auth_gate.h"
#include "choice_accessible.h"
#include "shell_registration.h"
#include "theme_fade.h"
#include "theme_provider.h"

#include "dialog_screen_fit.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QLocale>
#include <QVBoxLayout>

VeloraDeskApp::VeloraDeskApp(AppContext *context, QWidget *parent) : QWidget(parent), _context(context)
{
    if (!_context)
        _context = new AppContext(this);
    AppContext::setInstance(_context);
    // A context that already holds a ThemeProvider counts as filled and is not registered again.
    if (!_context->hasProvider<ThemeProvider>())
        registerShell(*_context);

    ChoiceAccessible::install();
    setObjectName(QStringLiteral("veloraDeskApp"));
    setWindowTitle(QStringLiteral("Velora PC"));
    setWindowIcon(AppIconEngine::icon());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setMinimumSize(640, 480);
    resize(defaultSize);

    ThemeProvider &theme = _context->provider<ThemeProvider>();
    connect(&theme, &ThemeProvider::changed, this, &VeloraDeskApp::_applyTheme);
    // Connecting delivers no present value, so the mode in force at start is applied by hand.
    _applyTheme();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _gate = new AuthGate(*_context, this);
    layout->addWidget(_gate);
}

VeloraDeskApp::~VeloraDeskApp() = default;

void VeloraDeskApp::showFitted()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // A counter screen smaller than the usual window (1366 x 768, 1024 x
    // 768) gets the whole free area, frame and toasts on it; a larger one
    // the usual size in its middle.
    const QSize room = dialogRoomOnScreen(this);
    // One short side is enough: 1366 x 768 has the width, but 800 is more than 768.
    if (!screen || defaultSize.width() > room.width() || defaultSize.height() > room.height()) {
        showMaximized();
        return;
    }
    resize(defaultSize);
    const QRect free = screen->availableGeometry();
    // A free area of 1920 x 1040 at the origin has its centre at (959, 519), which puts the window
    // at (319, 119).
    move(free.center() - QPoint(defaultSize.width() / 2, defaultSize.height() / 2));
    show();
}

void VeloraDeskApp::_applyTheme()
{
    const ThemeMode mode = _context->provider<ThemeProvider>().themeMode();
    if (_applied == mode)
        return;
    // On the constructor's call nothing is applied yet, so there is no earlier look to fade from.
    const bool first = !_applied.has_value();
    _applied = mode;
    if (first)
        AppTheme::apply(mode);
    else
        fadeThemeChange(this, [mode] { AppTheme::apply(mode); });
}
