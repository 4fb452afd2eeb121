#pragma once

#include "future.h"

#include <QObject>
#include <QString>

#include <optional>

enum class AuthStatus { uninitialized, authenticated, unauthenticated };

/// The session state that decides between the login screen and the
/// dashboard, and the logged-in pharmacy's identity for every section.
class AuthProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthProvider)

public:
    explicit AuthProvider(QObject *parent = nullptr);
    ~AuthProvider() override;

    /// Registers the session-expired callback and restores the session.
    Future<Done> init();
    /// As `init`, but within the call, from a store that answers at once (the
    /// demo's, held in memory): true when the status is settled on return;
    /// false when the store must be waited for, and `init` is the way.
    bool initAtOnce();
    Future<bool> login(const QString &mobile, const QString &password);
    Future<Done> logout();
    Future<Done> loadBios();
    Future<Done> updateLogo(const QString &logoPath);

    AuthStatus status() const { return _status; }
    std::optional<QString> errorMessage() const { return _errorMessage; }
    bool hasBio() const { return _hasBio; }
    QString bio1() const { return _bio1; }
    QString bio2() const { return _bio2; }

    std::optional<int> pharmacyId() const;
    std::optional<QString> pharmacyName() const;
    std::optional<QString> mobileNumber() const;
    std::optional<QString> pharmacyAddress() const;
    std::optional<QString> pharmacyLicense() const;
    std::optional<QString> gstin() const;
    std::optional<QString> logo() const;

signals:
    void changed();
    /// A pharmacy's session began (a login, or a restored session).
    void sessionStarted();
    /// A logout is starting and the token still stands: the last requests
    /// of the session (closing the phone link) go out now, unawaited.
    void sessionEnding();
    /// The session ended (logout or expiry): per-pharmacy state must be reset.
    void sessionEnded();

private:
    void _setStatus(AuthStatus status);
    void _watchUnauthorized();
    /// The status from the restored session, then its bios and profile.
    void _restored(Future<Done> result);
    void _endSession();

    AuthStatus _status = AuthStatus::uninitialized;
    std::optional<QString> _errorMessage;
    bool _hasBio = false;
    QString _bio1;
    QString _bio2;
};
