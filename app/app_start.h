#pragma once

#include "demo_pharmacy.h"

#include <QtGlobal>

#include <memory>
#include <optional>

class AppContext;
class DemoSecureStore;
class DemoTransport;
class VeloraDeskApp;

/// What main does between making the application object and running its
/// event loop, in one place: the start-up benchmark starts the application
/// through it too, so it measures the start-up that ships.
class AppStart final
{
    Q_DISABLE_COPY_MOVE(AppStart)

public:
    /// The application's names, the built-in faces and the desktop's
    /// services (its keychain among them), before anything reads them.
    static void prepare();

    /// On the demo its in-memory session store and its pharmacy behind the
    /// backend client (the pharmacy is built on a thread of its own), then
    /// every subsystem and the window, not shown yet.
    explicit AppStart(const std::optional<DemoSize> &demo);
    /// Takes the demo away from the backend client before the window goes.
    ~AppStart();

    VeloraDeskApp &window() const { return *_window; }
    /// The demo's transport, or none outside the demo.
    DemoTransport *demoTransport() const { return _demoTransport.get(); }

private:
    std::unique_ptr<DemoSecureStore> _demoStore;
    std::unique_ptr<DemoTransport> _demoTransport;
    std::unique_ptr<AppContext> _context;
    std::unique_ptr<VeloraDeskApp> _window;
};
