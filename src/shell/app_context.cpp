/*
 * Holds the window's shared state: the installed context, its auth holder and the section
 * factories. _makeAuth wires the holder's session signals to the context's own before init runs,
 * so a signal sent during the restore is passed on. auth starts init at the first read, authAtOnce
 * tries to restore within the call, and authAfterFirstPaint holds init back until a frame has
 * painted.
 */
#include "app_context.h"

#include "auth_provider.h"
#include "auth_service.h"
#include "unknown_writes.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{
AppContext *g_instance = nullptr;
}

AppContext::AppContext(QObject *parent)
    : QObject(parent)
    , _unknownWrites(std::make_shared<UnknownWrites>())
{
}

AppContext::~AppContext()
{
    // Only the installed context clears the pointer, so destroying another one leaves the
    // installed one in place.
    if (g_instance == this)
        g_instance = nullptr;
}

AppContext &AppContext::instance()
{
    Q_ASSERT_X(g_instance, "AppContext::instance", "no context installed");
    return *g_instance;
}

AppContext *AppContext::installed()
{
    return g_instance;
}

const AuthProvider *AppContext::sessionIfAny()
{
    return g_instance ? g_instance->_auth : nullptr;
}

void AppContext::setInstance(AppContext *context)
{
    g_instance = context;
}

AuthProvider &AppContext::_makeAuth()
{
    _auth = new AuthProvider(this);
    connect(_auth, &AuthProvider::sessionEnding, this, &AppContext::sessionEnding);
    connect(_auth, &AuthProvider::sessionEnded, this, &AppContext::sessionEnded);
    connect(_auth, &AuthProvider::sessionStarted, this, &AppContext::sessionStarted);
    return *_auth;
}

AuthProvider &AppContext::auth()
{
    // _makeAuth sets _auth before init runs, so a call to auth() from within init finds the holder
    // instead of making a second.
    if (!_auth)
        _makeAuth().init();
    return *_auth;
}

namespace
{

/// Starts the auth holder's `init` on the event loop after the first paint
/// of the frame it watches, then goes.
class StartAfterPaint final : public QObject
{
public:
    StartAfterPaint(AuthProvider *auth, QWidget *frame)
        : QObject(frame)
        , _auth(auth)
    {
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !_done) {
            _done = true;
            watched->removeEventFilter(this);
            // The holder may die before the frame paints, hence the QPointer; as the timer's
            // context it also cancels the call if it dies before the event loop gets there.
            if (_auth)
                QTimer::singleShot(0, _auth, [auth = _auth] { auth->init(); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<AuthProvider> _auth;
    bool _done = false;
};

} // namespace

AuthProvider *AppContext::authAtOnce()
{
    // A holder whose restore is still pending gives nullptr here, and no second one is made.
    if (_auth)
        return _auth->status() == AuthStatus::uninitialized ? nullptr : _auth;
    if (!AuthService::instance().restoresAtOnce())
        return nullptr;
    AuthProvider &made = _makeAuth();
    if (!made.initAtOnce())
        made.init();
    return &made;
}

AuthProvider &AppContext::authAfterFirstPaint(QWidget *frame)
{
    // An existing holder is returned as it is; its init is neither held back nor started again.
    if (_auth)
        return *_auth;
    if (!frame)
        return auth();
    new StartAfterPaint(&_makeAuth(), frame);
    return *_auth;
}

void AppContext::onSessionEnded(QObject *context, std::function<void()> reset)
{
    connect(this, &AppContext::sessionEnded, context, [reset] { reset(); });
}

void AppContext::onSessionEnding(QObject *context, std::function<void()> farewell)
{
    connect(this, &AppContext::sessionEnding, context, [farewell] { farewell(); });
}

void AppContext::onSessionStarted(QObject *context, std::function<void()> start)
{
    connect(this, &AppContext::sessionStarted, context, [start] { start(); });
}

void AppContext::registerSection(int index, SectionFactory factory)
{
    // A second registration under the same index replaces the first.
    _sections[index] = std::move(factory);
}

QWidget *AppContext::createSection(int index, const QVariantMap *args, QWidget *parent) const
{
    auto it = _sections.find(index);
    return it == _sections.end() ? nullptr : it->second(args, parent);
}
