#include "auth_gate.h"

#include "app_context.h"
#include "busy_spinner.h"
#include "dashboard_screen.h"
#include "login_screen.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QWidget *spinnerPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("authSpinnerPage"));
    auto *layout = new QVBoxLayout(page);
    auto *spinner = new BusySpinner(page);
    spinner->setObjectName(QStringLiteral("authSpinner"));
    spinner->setAccessibleName(QStringLiteral("Loading session"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

} // namespace

AuthGate::AuthGate(AppContext &context, QWidget *parent) : QWidget(parent), _context(context)
{
    setObjectName(QStringLiteral("authGate"));
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);
    // A store that answers at once (the demo's, held in memory) gives the
    // session here, and the first frame is already the login form or the
    // dashboard. Otherwise the spinner is the first frame, and the store (a
    // keychain that may be slow to answer) is read once it is up.
    AuthProvider *auth = _context.authAtOnce();
    if (!auth) {
        _page = spinnerPage(this);
        _shown = AuthStatus::uninitialized;
        _stack->addWidget(_page);
        auth = &_context.authAfterFirstPaint(_page->findChild<BusySpinner *>());
    }
    connect(auth, &AuthProvider::changed, this, &AuthGate::_sync);
    _sync();
}

AuthGate::~AuthGate() = default;

QWidget *AuthGate::currentPage() const
{
    return _page;
}

void AuthGate::_sync()
{
    const AuthStatus status = _context.auth().status();
    if (_shown == status)
        return;
    _shown = status;
    QWidget *next = nullptr;
    switch (status) {
    case AuthStatus::uninitialized:
        next = spinnerPage(this);
        break;
    case AuthStatus::unauthenticated:
        next = new LoginScreen(_context, this);
        break;
    case AuthStatus::authenticated:
        next = new DashboardScreen(_context, this);
        break;
    }
    QPointer<QWidget> old = _page;
    _page = next;
    _stack->addWidget(next);
    _stack->setCurrentWidget(next);
    if (old) {
        // The status may change while the old page is still on the call stack
        // (inside the login it started), so it goes once control returns.
        _stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}
