#include "app_start.h"

#include "api_service.h"
#include "app_context.h"
#include "app_setup.h"
#include "demo_mode.h"
#include "demo_secure_store.h"
#include "demo_transport.h"
#include "desktop_platform.h"
#include "dialog_screen_fit.h"
#include "first_show.h"
#include "platform.h"
#include "typed_text_guard.h"
#include "update_service.h"
#include "velora_desk_app.h"

#include <QApplication>

void AppStart::prepare()
{
    QApplication::setApplicationName(QStringLiteral("Velora PC"));
    QApplication::setOrganizationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));
    prepareToolkit();
    installDesktopPlatform();
    installDialogScreenFit();
    installTypedTextGuard();
}

AppStart::AppStart(const std::optional<DemoSize> &demo)
{
    // The demo answers behind the backend client and keeps its session in
    // memory: nothing goes to a server or into the user's keychain. That
    // store answers at once, so the window's first frame is the login form.
    if (demo) {
        _demoStore = std::make_unique<DemoSecureStore>();
        Platform::setSecureStore(_demoStore.get());
        _demoTransport = std::make_unique<DemoTransport>(*demo, Platform::clock());
        ApiService::instance().setTransport(_demoTransport.get());
        UpdateService::instance().setFeedTransport(_demoTransport.get());
    }
    _context = std::make_unique<AppContext>();
    AppContext::setInstance(_context.get());
    registerSubsystems(*_context);
    if (demo) {
        _context->setLoginPrefill({ DemoPharmacy::loginMobile(), DemoPharmacy::loginPassword() });
        _context->setPhoneLinkUnavailable(DemoMode::phoneLinkUnavailable());
    }
    _window = std::make_unique<VeloraDeskApp>(_context.get());
    if (demo) {
        _window->setWindowTitle(DemoMode::windowTitle());
        // Built once the first frame is on screen: the builder's page faults
        // and allocations beside it slowed that frame down, and nothing asks
        // the pharmacy before the login (a request that comes earlier starts
        // the building itself).
        DemoTransport *transport = _demoTransport.get();
        new FirstShow(
            _window.get(), [transport] { transport->startBuilding(); }, QEvent::Paint);
    }
}

AppStart::~AppStart()
{
    if (_demoTransport) {
        ApiService::instance().setTransport(nullptr);
        UpdateService::instance().setFeedTransport(nullptr);
    }
    _window.reset();
    _context.reset();
}
