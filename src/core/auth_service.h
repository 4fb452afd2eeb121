#pragma once

#include "future.h"
#include "secure_store.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

/// The login session: the token and the pharmacy's identity, kept in memory
/// and in the encrypted per-user store so that a restart within 30 days
/// needs no login.
class AuthService final
{
    Q_DISABLE_COPY_MOVE(AuthService)

public:
    static AuthService &instance();

    /// Restores a stored session; completes once the store has been read.
    Future<Done> init();
    /// Whether the store answers at once, so `initAtOnce` can restore the session.
    bool restoresAtOnce() const;
    /// Restores the stored session within the call from a store that answers
    /// at once; false, having changed nothing, when the store must be waited
    /// for, and `init` is the way. An expired session is forgotten, as `init` does.
    bool initAtOnce();
    /// The backend's answer object; on success the session is stored.
    Future<QJsonObject> login(const QString &mobile, const QString &password);
    /// Clears memory, the whole store and the client's token. Never fails.
    Future<Done> logout();
    Future<Done> changePassword(const QString &currentPassword, const QString &newPassword);
    /// Refreshes address, licence, GSTIN and mobile number. Never fails.
    Future<Done> refreshProfile();
    Future<Done> updateLogo(const QString &logoPath);

    bool isLoggedIn() const { return _isLoggedIn; }
    std::optional<int> pharmacyId() const { return _pharmacyId; }
    std::optional<QString> pharmacyName() const { return _pharmacyName; }
    std::optional<QString> logo() const { return _logo; }
    std::optional<QString> mobileNumber() const { return _mobileNumber; }
    std::optional<QString> address() const { return _address; }
    std::optional<QString> licenseNumber() const { return _licenseNumber; }
    std::optional<QString> gstin() const { return _gstin; }
    std::optional<QString> token() const { return _token; }

    /// Session keys; "theme_mode" and "invoice_template" share the store.
    static const QStringList &sessionKeys();

    void resetForTesting();

private:
    AuthService() = default;
    SecureStore &_store() const;
    Future<std::optional<QString>> _safeRead(const QString &key);
    Future<Done> _safeWrite(const QString &key, const std::optional<QString> &value);
    /// Stores several keys as one change; never fails.
    Future<Done> _safeChange(const SecureStore::Changes &changes);
    void _clearMemory();
    /// Takes the stored identity; true when it holds a token and a pharmacy.
    bool _takeIdentity(const QHash<QString, std::optional<QString>> &values);
    /// True, and the session logged in, when the stored expiry is still ahead.
    bool _takeExpiry(const std::optional<QString> &expiryText);

    bool _isLoggedIn = false;
    std::optional<int> _pharmacyId;
    std::optional<QString> _pharmacyName;
    std::optional<QString> _logo;
    std::optional<QString> _mobileNumber;
    std::optional<QString> _address;
    std::optional<QString> _licenseNumber;
    std::optional<QString> _gstin;
    std::optional<QString> _token;
};
