#pragma once

#include <QObject>

#include <QVariantMap>
#include <optional>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class AuthProvider;
class UnknownWrites;
class QWidget;

/// The root list of state holders that live as long as the window. Each is
/// created once, at its first read, by the factory its subsystem registered
/// (the application registers them all at start-up), and is deleted with the
/// context. State that belongs to one pharmacy joins `onSessionEnded`, which
/// runs when the session ends (logout or an expired session).
class AppContext final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppContext)

public:
    explicit AppContext(QObject *parent = nullptr);
    ~AppContext() override;

    /// The context of the running window; tests make their own.
    static AppContext &instance();
    /// The installed context, or nullptr (while it is being torn down, say).
    static AppContext *installed();
    static void setInstance(AppContext *context);
    /// The running window's session holder when a context is installed and
    /// its session was read; nullptr otherwise (creates nothing).
    static const AuthProvider *sessionIfAny();

    /// Created (and its `init` started) on first read.
    AuthProvider &auth();
    /// Creates the auth holder if needed, its `init` held until `frame` has
    /// painted once: the session's store read (a keychain that may take a
    /// while to answer) never delays the window's first frame.
    AuthProvider &authAfterFirstPaint(QWidget *frame);
    /// The auth holder when its session needs no wait: made now and restored
    /// within the call from a store that answers at once, or made before and
    /// already restored. Otherwise nullptr, and nothing is made.
    AuthProvider *authAtOnce();

    template <typename T> void registerProvider(std::function<T *(AppContext &context)> factory)
    {
        _factories[std::type_index(typeid(T))] = [factory](AppContext &c) -> QObject * { return factory(c); };
    }

    template <typename T> bool hasProvider() const
    {
        return _factories.count(std::type_index(typeid(T))) > 0 || _providers.count(std::type_index(typeid(T))) > 0;
    }

    /// The state holder of type T, created on first read.
    template <typename T> T &provider()
    {
        const std::type_index key(typeid(T));
        auto it = _providers.find(key);
        if (it == _providers.end()) {
            auto f = _factories.find(key);
            Q_ASSERT_X(f != _factories.end(), "AppContext::provider", "no factory registered");
            QObject *created = f->second(*this);
            created->setParent(this);
            it = _providers.emplace(key, created).first;
        }
        return *static_cast<T *>(it->second);
    }

    /// Runs `reset` while `context` lives whenever the pharmacy's session ends.
    void onSessionEnded(QObject *context, std::function<void()> reset);
    /// Runs `farewell` while `context` lives when a logout starts, before the
    /// token is cleared; nothing waits for what it sends.
    void onSessionEnding(QObject *context, std::function<void()> farewell);
    /// Runs `start` while `context` lives whenever a pharmacy's session begins.
    void onSessionStarted(QObject *context, std::function<void()> start);

    /// Sections of the dashboard by index (0 home … 7 settings), registered by
    /// their subsystems. `args` is the section's argument map, or none.
    using SectionFactory = std::function<QWidget *(const QVariantMap *args, QWidget *parent)>;
    void registerSection(int index, SectionFactory factory);
    /// The section's view, or nullptr when no subsystem registered it.
    QWidget *createSection(int index, const QVariantMap *args, QWidget *parent) const;

    /// The writes in doubt, held while the application runs (across forms,
    /// sections and sessions: an expired session does not settle a sale).
    const std::shared_ptr<UnknownWrites> &unknownWrites() const { return _unknownWrites; }

    /// What the login screen starts filled with (the demo's own number and password); none leaves it empty.
    struct LoginPrefill {
        QString mobile;
        QString password;
    };
    void setLoginPrefill(const LoginPrefill &prefill) { _loginPrefill = prefill; }
    const std::optional<LoginPrefill> &loginPrefill() const { return _loginPrefill; }

    /// Why this run has no phone link to offer (the demo's backend gives
    /// none), said in place of a link; none where the backend gives one.
    void setPhoneLinkUnavailable(const QString &why) { _phoneLinkUnavailable = why; }
    const std::optional<QString> &phoneLinkUnavailable() const { return _phoneLinkUnavailable; }

signals:
    void sessionEnding();
    void sessionEnded();
    void sessionStarted();

private:
    AuthProvider &_makeAuth();

    std::unordered_map<std::type_index, std::function<QObject *(AppContext &)>> _factories;
    std::unordered_map<std::type_index, QObject *> _providers;
    std::unordered_map<int, SectionFactory> _sections;
    AuthProvider *_auth = nullptr;
    std::optional<LoginPrefill> _loginPrefill;
    std::shared_ptr<UnknownWrites> _unknownWrites;
    std::optional<QString> _phoneLinkUnavailable;
};
