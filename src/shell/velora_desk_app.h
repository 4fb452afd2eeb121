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

    AppContext &context() const { return *_context; }
    AuthGate *gate() const { return _gate; }

private:
    void _applyTheme();

    AppContext *_context = nullptr;
    AuthGate *_gate = nullptr;
    std::optional<ThemeMode> _applied;
};
