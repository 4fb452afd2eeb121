/*
 * Holds the session status, the login error and the bio texts, and leaves identity, token and
 * storage to AuthService. A restored session and a fresh login take the same steps: status,
 * sessionStarted, bios, then profile. A logout and a 401 both finish in _endSession. The steps are
 * chained on futures, and changed tells listeners to read the getters again.
 */
#include "auth_provider.h"

#include "api_service.h"
#include "auth_service.h"
#include "json_read.h"

#include <QDebug>
#include <QPointer>

AuthProvider::AuthProvider(QObject *parent)
    : QObject(parent)
{
}

AuthProvider::~AuthProvider() = default;

// Emits changed even when the status stays the same, so listeners must accept repeated notices.
void AuthProvider::_setStatus(AuthStatus status)
{
    _status = status;
    emit changed();
}

// The bios are cleared before the status changes, so a listener of changed already sees them
// empty. sessionEnded comes last, when status() reads unauthenticated.
void AuthProvider::_endSession()
{
    // The booking-message texts are the pharmacy's own: the next login loads its texts.
    _hasBio = false;
    _bio1.clear();
    _bio2.clear();
    _setStatus(AuthStatus::unauthenticated);
    emit sessionEnded();
}

// The callback stays in the ApiService singleton after this object is gone, hence the weak
// pointer, tested again once the logout has finished. It calls AuthService directly, so this way
// out emits sessionEnded without sessionEnding.
void AuthProvider::_watchUnauthorized()
{
    QPointer<AuthProvider> self(this);
    ApiService::instance().setOnUnauthorized([self] {
        AuthService::instance().logout().then(self, [self](const Done &) {
            if (self)
                self->_endSession();
        });
    });
}

Future<Done> AuthProvider::init()
{
    // Registered before the restore, because the first requests of a restored session can already
    // be answered with 401.
    _watchUnauthorized();
    Future<Done> result;
    AuthService::instance().init().then(this, [this, result](const Done &) { _restored(result); });
    return result;
}

bool AuthProvider::initAtOnce()
{
    _watchUnauthorized();
    if (!AuthService::instance().initAtOnce())
        return false;
    // Nobody waits on this future: the status is set within the call, while bios and profile may
    // still be loading on return.
    _restored(Future<Done>());
    return true;
}

void AuthProvider::_restored(Future<Done> result)
{
    const bool loggedIn = AuthService::instance().isLoggedIn();
    _setStatus(loggedIn ? AuthStatus::authenticated : AuthStatus::unauthenticated);
    if (!loggedIn) {
        result.resolve(Done {});
        return;
    }
    // The status is already authenticated here, but the bios are not loaded yet. A failed request
    // does not break the chain below, since loadBios and refreshProfile both turn it into Done.
    emit sessionStarted();
    loadBios().then(this, [this, result](const Done &) mutable {
        AuthService::instance().refreshProfile().then(this, [this, result](const Done &) mutable {
            emit changed();
            result.resolve(Done {});
        });
    });
}

Future<bool> AuthProvider::login(const QString &mobile, const QString &password)
{
    _errorMessage.reset();
    emit changed();
    Future<bool> result;
    AuthService::instance()
        .login(mobile, password)
        .then(
            this,
            [this, result](const QJsonObject &answer) mutable {
                // Keep this the same test as in AuthService::login: an answer that fails it passes
                // through there without its token being taken, so it must not count as a login
                // here.
                if (Json::isSuccess(answer) && Json::isPresent(answer, QStringLiteral("data"))) {
                    _setStatus(AuthStatus::authenticated);
                    emit sessionStarted();
                    loadBios().then(this, [this, result](const Done &) mutable {
                        AuthService::instance().refreshProfile().then(this, [this, result](const Done &) mutable {
                            emit changed();
                            result.resolve(true);
                        });
                    });
                    return;
                }
                // A missing or null message reaches withFallback as an empty text, together with
                // the general wording. A message of another kind, such as the number 5, gives the
                // unexpected-error text instead.
                const QJsonValue m = answer.value(QStringLiteral("message"));
                if (!m.isUndefined() && !m.isNull() && !m.isString()) {
                    const QString error = QStringLiteral("message is not a text");
                    qDebug().noquote() << QStringLiteral("AuthProvider.login unexpected error: ") + error;
                    _errorMessage = QStringLiteral("Something went wrong. Please try again.\n(") + error + u')';
                } else {
                    const QString fallback = QStringLiteral("Login failed. Please try again.");
                    _errorMessage = ApiException::withFallback(m.toString(), fallback).message;
                }
                emit changed();
                result.resolve(false);
            },
            [this, result](const ApiException &e) mutable {
                _errorMessage = e.message;
                emit changed();
                result.resolve(false);
            });
    return result;
}

Future<Done> AuthProvider::logout()
{
    emit sessionEnding();
    Future<Done> result;
    AuthService::instance().logout().then(this, [this, result](const Done &) mutable {
        _endSession();
        result.resolve(Done {});
    });
    return result;
}

// Resolves on failure too: a refused answer or a failed request keeps the bios as they were. One
// non-empty text is enough to set _hasBio.
Future<Done> AuthProvider::loadBios()
{
    Future<Done> result;
    ApiService::instance()
        .get(QStringLiteral("/bio.php"))
        .then(
            this,
            [this, result](const QJsonObject &answer) mutable {
                if (Json::isSuccess(answer) && Json::isPresent(answer, QStringLiteral("data"))) {
                    const QJsonObject data = Json::toObject(answer.value(QStringLiteral("data")));
                    _bio1 = Json::toText(data.value(QStringLiteral("bio1")));
                    _bio2 = Json::toText(data.value(QStringLiteral("bio2")));
                    _hasBio = !_bio1.isEmpty() || !_bio2.isEmpty();
                    emit changed();
                }
                result.resolve(Done {});
            },
            [result](const ApiException &) mutable { result.resolve(Done {}); });
    return result;
}

Future<Done> AuthProvider::updateLogo(const QString &logoPath)
{
    Future<Done> result;
    AuthService::instance().updateLogo(logoPath).then(this, [this, result](const Done &) mutable {
        emit changed();
        result.resolve(Done {});
    });
    return result;
}

// This getter and those below read AuthService directly, so no second copy can fall out of step.
std::optional<int> AuthProvider::pharmacyId() const
{
    return AuthService::instance().pharmacyId();
}
std::optional<QString> AuthProvider::pharmacyName() const
{
    return AuthService::instance().pharmacyName();
}
std::optional<QString> AuthProvider::mobileNumber() const
{
    return AuthService::instance().mobileNumber();
}
std::optional<QString> AuthProvider::pharmacyAddress() const
{
    return AuthService::instance().address();
}
std::optional<QString> AuthProvider::pharmacyLicense() const
{
    return AuthService::instance().licenseNumber();
}
std::optional<QString> AuthProvider::gstin() const
{
    return AuthService::instance().gstin();
}
std::optional<QString> AuthProvider::logo() const
{
    return AuthService::instance().logo();
}
