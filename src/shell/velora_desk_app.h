#pragma once

#include "app_theme.h"

#include <QWidget>

#include <optional>

class AppContext;
class AuthGate;

/// The application window "Velora PC": it installs the root list of state
/// holders for the whole view tree, shows the root gate, and applies the
/// theme each time it changes (with a short fade).
class VeloraDeskApp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeloraDeskApp)

public:
    /// Uses `context` when given (the application registers its subsystems
    /// in it first), or a context of its own.
    explicit VeloraDeskApp(AppContext *context = nullptr, QWidget *parent = nullptr);
    ~VeloraDeskApp() override;

    /// The window's size on a screen that has room for it.
    static constexpr QSize defaultSize { 1280, 800 };

    /// Shows the window as it opens at start: maximised on a screen that has
    /// no room for `defaultSize` with its frame, else at that size in the
    /// middle of the screen's free area.
    void showFitted();

    AppContext &context() const { return *_context; }
    AuthGate *gate() const { return _gate; }

private:
    void _applyTheme();

    AppContext *_context = nullptr;
    AuthGate *_gate = nullptr;
    std::optional<ThemeMode> _applied;
};
