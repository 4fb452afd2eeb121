#include "app_context.h"

#include "auth_provider.h"

#include <QPointer>

namespace {
AppContext *g_instance = nullptr;
}

AppContext::AppContext(QObject *parent) : QObject(parent) {}

AppContext::~AppContext()
{
    if (g_instance == this)
        g_instance = nullptr;
}

AppContext &AppContext::instance()
{
    Q_ASSERT_X(g_instance, "AppContext::instance", "no context installed");
    return *g_instance;
}

void AppContext::setInstance(AppContext *context)
{
    g_instance = context;
}

AuthProvider &AppContext::auth()
{
    if (!_auth) {
        _auth = new AuthProvider(this);
        connect(_auth, &AuthProvider::sessionEnded, this, &AppContext::sessionEnded);
        connect(_auth, &AuthProvider::sessionStarted, this, &AppContext::sessionStarted);
        _auth->init();
    }
    return *_auth;
}

void AppContext::onSessionEnded(QObject *context, std::function<void()> reset)
{
    connect(this, &AppContext::sessionEnded, context, [reset] { reset(); });
}

void AppContext::onSessionStarted(QObject *context, std::function<void()> start)
{
    connect(this, &AppContext::sessionStarted, context, [start] { start(); });
}

void AppContext::registerSection(int index, SectionFactory factory)
{
    _sections[index] = std::move(factory);
}

QWidget *AppContext::createSection(int index, const QVariantMap *args, QWidget *parent) const
{
    auto it = _sections.find(index);
    return it == _sections.end() ? nullptr : it->second(args, parent);
}
