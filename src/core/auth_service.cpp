/*
 * Owns the logged-in pharmacy's identity and token, in memory and in the secure store, and hands
 * the token to ApiService. A session comes from login, or is rebuilt from the store by init or
 * initAtOnce, which share _takeIdentity and _takeExpiry and must call them in that order.
 * refreshProfile later adds details that login does not take. Store errors are logged and do not
 * fail the running session.
 */
#include "auth_service.h"

#include "write_outcome.h"

#include "api_service.h"
#include "clock.h"
#include "json_read.h"
#include "platform.h"
#include "secure_store.h"

#include <QDebug>

#include <memory>

namespace {

// Names of the entries in the secure store. After a change of name, a session stored under the old
// one is no longer found.
const QString kToken = QStringLiteral("auth_token");
const QString kPharmacyId = QStringLiteral("pharmacy_id");
const QString kPharmacyName = QStringLiteral("pharmacy_name");
const QString kLogo = QStringLiteral("pharmacy_logo");
const QString kMobile = QStringLiteral("mobile_number");
const QString kAddress = QStringLiteral("pharmacy_address");
const QString kLicense = QStringLiteral("pharmacy_license");
const QString kGstin = QStringLiteral("pharmacy_gstin");
const QString kExpiry = QStringLiteral("token_expiry");

// Thirty days, 2,592,000 seconds, counted from the login; a restore does not extend it.
constexpr qint64 kSessionSeconds = 30LL * 24 * 60 * 60;

} // namespace

AuthService &AuthService::instance()
{
    static AuthService service;
    return service;
}

// login walks this list to write or remove each entry, so a session key missing here would keep
// its old value through a new login.
const QStringList &AuthService::sessionKeys()
{
    static const QStringList keys{kToken, kPharmacyId, kPharmacyName, kLogo, kMobile,
                                  kAddress, kLicense, kGstin, kExpiry};
    return keys;
}

SecureStore &AuthService::_store() const
{
    return Platform::secureStore();
}

// A failed read looks the same as an absent key, so a restore treats an unreadable entry as not
// stored.
Future<std::optional<QString>> AuthService::_safeRead(const QString &key)
{
    return _store().read(key).recover([key](const ApiException &e) -> std::optional<QString> {
        qDebug().noquote() << QStringLiteral("AuthService storage read \"%1\" failed (non-fatal): %2").arg(key, e.message);
        return std::nullopt;
    });
}

// No value means no write here, and the stored entry stays. In a list given to _safeChange, no
// value removes the entry.
Future<Done> AuthService::_safeWrite(const QString &key, const std::optional<QString> &value)
{
    if (!value)
        return Future<Done>::resolved(Done{});
    return _store().write(key, *value).recover([key](const ApiException &e) {
        qDebug().noquote() << QStringLiteral("AuthService storage write \"%1\" failed (non-fatal): %2").arg(key, e.message);
        return Done{};
    });
}

Future<Done> AuthService::_safeChange(const SecureStore::Changes &changes)
{
    if (changes.isEmpty())
        return Future<Done>::resolved(Done {});
    QStringList keys;
    for (const auto &change : changes)
        keys.append(change.first);
    return _store().change(changes).recover([keys](const ApiException &e) {
        qDebug().noquote() << QStringLiteral("AuthService storage write \"%1\" failed (non-fatal): %2")
                                  .arg(keys.join(QStringLiteral("\", \"")), e.message);
        return Done {};
    });
}

void AuthService::_clearMemory()
{
    _isLoggedIn = false;
    _pharmacyId.reset();
    _pharmacyName.reset();
    _logo.reset();
    _mobileNumber.reset();
    _address.reset();
    _licenseNumber.reset();
    _gstin.reset();
    _token.reset();
}

Future<Done> AuthService::init()
{
    Future<Done> result;
    auto values = std::make_shared<QHash<QString, std::optional<QString>>>();
    // Asked together, in this order: the store reads its one entry for all of
    // them, and a keychain that stays locked is asked once, not once a key.
    const QStringList keys{kToken, kPharmacyId, kPharmacyName, kLogo, kMobile, kAddress, kLicense, kGstin};
    // Runs once, after the last of the eight reads. The expiry is asked for only when token and
    // pharmacy id are both there. A session that is over goes through a full logout, which also
    // empties the store.
    auto restore = [this, values, result]() mutable {
        if (!_takeIdentity(*values)) {
            result.resolve(Done{});
            return;
        }
        _safeRead(kExpiry).then(nullptr, [this, result](const std::optional<QString> &expiryText) mutable {
            if (!_takeExpiry(expiryText)) {
                logout().then(nullptr, [result](const Done &) mutable { result.resolve(Done{}); });
                return;
            }
            result.resolve(Done{});
        });
    };
    // Only the reads hold what waits on them: a store that drops its jobs
    // (a keyring that never answers, a quit) frees the restore with them.
    auto pending = std::make_shared<qsizetype>(keys.size());
    // The count is set before the first read starts, so a store that answers at once cannot run
    // restore early. Failed reads count too, because _safeRead turns them into no value: eight
    // replies take pending from 8 to 0.
    for (const QString &key : keys) {
        _safeRead(key).then(nullptr, [key, values, pending, restore](const std::optional<QString> &v) mutable {
            values->insert(key, v);
            if (--*pending == 0)
                restore();
        });
    }
    return result;
}

bool AuthService::restoresAtOnce() const
{
    return _store().answersAtOnce();
}

// Values are gathered locally and the members stay untouched until all reads have answered, so
// after false init can start afresh.
bool AuthService::initAtOnce()
{
    SecureStore &store = _store();
    if (!store.answersAtOnce())
        return false;
    QHash<QString, std::optional<QString>> values;
    for (const QString &key : sessionKeys()) {
        const Future<std::optional<QString>> read = store.read(key);
        if (!read.isFinished())
            return false;
        if (read.isFailed())
            qDebug().noquote() << QStringLiteral("AuthService storage read \"%1\" failed (non-fatal): %2")
                                      .arg(key, read.error().message);
        values.insert(key, read.isFailed() ? std::nullopt : read.value());
    }
    // Without a token or an id the condition is false and the store is left as it is. Only an
    // identity whose expiry is missing, unreadable or past is wiped.
    if (_takeIdentity(values) && !_takeExpiry(values.value(kExpiry))) {
        // No token was handed to the client yet, so forgetting the stored
        // session is all a logout would do here.
        _clearMemory();
        store.removeAll();
    }
    return true;
}

// Overwrites the identity fields even when it returns false, and leaves _isLoggedIn alone, since
// that waits for the expiry.
bool AuthService::_takeIdentity(const QHash<QString, std::optional<QString>> &values)
{
    _token = values.value(kToken);
    _pharmacyId = Json::parseIntText(values.value(kPharmacyId).value_or(QString()));
    _pharmacyName = values.value(kPharmacyName);
    _logo = values.value(kLogo);
    _mobileNumber = values.value(kMobile);
    _address = values.value(kAddress);
    _licenseNumber = values.value(kLicense);
    _gstin = values.value(kGstin);
    return _token && _pharmacyId;
}

// Needs _token to be set, as it is once _takeIdentity has returned true. The expiry must be later
// than now; one equal to now is already over. The client gets the token only on success.
bool AuthService::_takeExpiry(const std::optional<QString> &expiryText)
{
    const QDateTime expiry = expiryText ? QDateTime::fromString(*expiryText, Qt::ISODateWithMs) : QDateTime();
    if (!expiry.isValid() || !(expiry > Platform::clock().now()))
        return false;
    _isLoggedIn = true;
    ApiService::instance().configure(*_token);
    return true;
}

Future<QJsonObject> AuthService::login(const QString &mobile, const QString &password)
{
    const OrderedJson body = OrderedJson::object({{"action", "login"}, {"mobile", mobile}, {"password", password}});
    return ApiService::instance().post(QStringLiteral("/flutter_auth.php"), body).map([this](const QJsonObject &answer) {
        if (!Json::isSuccess(answer) || !Json::isPresent(answer, QStringLiteral("data")))
            return Future<QJsonObject>::resolved(answer);
        const QJsonObject data = Json::toObject(answer.value(QStringLiteral("data")));
        const QJsonValue idValue = data.value(QStringLiteral("pharmacy_id"));
        std::optional<int> id;
        // The id may come as a number or as text: 12 and "12" both give 12. Zero and negative ids
        // are refused below.
        if (idValue.isDouble())
            id = Json::toOptInt(idValue);
        else if (!idValue.isUndefined() && !idValue.isNull())
            id = Json::parseIntText(Json::textForm(idValue));
        const std::optional<QString> token = Json::toOptText(data.value(QStringLiteral("token")));
        if (!token || token->isEmpty())
            return Future<QJsonObject>::failed(ApiException(QStringLiteral("Server did not return a session token")));
        // Without a pharmacy id nothing could be loaded for the session.
        if (!id || *id <= 0)
            return Future<QJsonObject>::failed(
                ApiException(QStringLiteral("Server did not return a valid pharmacy account")));

        // Members change only from here on, after the checks, so a refused answer leaves the
        // earlier state in memory as it was.
        _pharmacyId = id;
        _pharmacyName = Json::toOptText(data.value(QStringLiteral("pharmacy_name")));
        // A missing logo becomes an empty text, so its entry is written rather than removed.
        _logo = Json::toOptText(data.value(QStringLiteral("logo"))).value_or(QString());
        _mobileNumber = Json::toOptText(data.value(QStringLiteral("mobile_number")));
        _token = token;
        // These three are not taken from the login answer. refreshProfile fills them, and until
        // then they must not show the earlier pharmacy's details.
        _address.reset();
        _licenseNumber.reset();
        _gstin.reset();
        _isLoggedIn = true;
        const QString expiry = Platform::clock().now().addSecs(kSessionSeconds).toString(Qt::ISODateWithMs);

        // The whole session is one change of the store, so a locked keychain
        // asks once. Every session key the answer does not give is removed:
        // the previous pharmacy's identity must never pair with this token.
        const std::pair<QString, std::optional<QString>> writes[] = {
            {kToken, _token}, {kPharmacyId, QString::number(*id)}, {kPharmacyName, _pharmacyName},
            {kLogo, _logo},   {kMobile, _mobileNumber},            {kExpiry, expiry}};
        QHash<QString, std::optional<QString>> written;
        for (const auto &[key, value] : writes)
            written.insert(key, value);
        SecureStore::Changes session;
        // Address, license and GSTIN are not in written, so value() gives none for them and their
        // entries are removed; the other six carry what was just taken.
        for (const QString &key : sessionKeys())
            session.append({ key, written.value(key) });
        ApiService::instance().configure(*token);
        return _safeChange(session).map([answer](const Done &) { return answer; });
    });
}

Future<Done> AuthService::logout()
{
    // Memory goes first, so the getters are empty at once. The client's token is cleared only
    // after the store has answered, and recover stands before that step so that it also runs after
    // a failed removal.
    _clearMemory();
    return _store()
        .removeAll()
        .recover([](const ApiException &e) {
            qDebug().noquote() << QStringLiteral("AuthService.logout deleteAll failed (non-fatal): ") + e.message;
            return Done{};
        })
        .map([](const Done &) {
            ApiService::instance().clearToken();
            return Done{};
        });
}

Future<Done> AuthService::changePassword(const QString &currentPassword, const QString &newPassword)
{
    const OrderedJson body =
        OrderedJson::object({{"current_password", currentPassword}, {"new_password", newPassword}});
    return ApiService::instance().post(QStringLiteral("/change_password.php"), body).map([](const QJsonObject &answer) {
        // A failure found in the answer becomes the future's error, so callers handle it like a
        // failed request.
        if (auto failure = WriteOutcomes::failureOf(answer, QStringLiteral("Failed to change password")))
            return Future<Done>::failed(*failure);
        return Future<Done>::resolved(Done{});
    });
}

Future<Done> AuthService::refreshProfile()
{
    return ApiService::instance()
        .get(QStringLiteral("/profile.php"))
        .map([this](const QJsonObject &answer) {
            if (!Json::isSuccess(answer) || !Json::isPresent(answer, QStringLiteral("pharmacy")))
                return Future<Done>::resolved(Done{});
            const QJsonObject p = Json::toObject(answer.value(QStringLiteral("pharmacy")));
            SecureStore::Changes writes;
            // A text field of another kind ends the refresh there; what was taken stays.
            auto takeText = [&](const QString &jsonKey, std::optional<QString> &field, const QString &storeKey) {
                // Absent, null and empty fields keep the known value and still return true; only a
                // non-empty text is taken and queued for the store.
                const QJsonValue v = p.value(jsonKey);
                if (v.isUndefined() || v.isNull())
                    return true;
                if (!v.isString())
                    return false;
                if (!v.toString().isEmpty()) {
                    field = v.toString();
                    const QString value = v.toString();
                    writes.append({ storeKey, value });
                }
                return true;
            };
            // The chain stops at the first field of the wrong kind: with a text address and a
            // numeric license_number, the address is kept and stored, while GSTIN and mobile
            // number are not read.
            bool ok = takeText(QStringLiteral("address"), _address, kAddress)
                      && takeText(QStringLiteral("license_number"), _licenseNumber, kLicense);
            if (ok) {
                // The first of these names that is present and not null decides, even when blank:
                // a "gstin" of spaces beside a filled "gst_no" leaves _gstin as it was.
                for (const char *k : {"gstin", "gst_number", "gst_no"}) {
                    const QJsonValue v = p.value(QLatin1String(k));
                    if (v.isUndefined() || v.isNull())
                        continue;
                    const QString g = Json::textForm(v).trimmed();
                    if (!g.isEmpty()) {
                        _gstin = g;
                        writes.append({ kGstin, g });
                    }
                    break;
                }
                takeText(QStringLiteral("mobile_number"), _mobileNumber, kMobile);
            }
            // What the answer brought is stored as one change.
            return _safeChange(writes);
        })
        .recover([](const ApiException &) { return Done {}; });
}

Future<Done> AuthService::updateLogo(const QString &logoPath)
{
    // Memory changes before the write, so the new path counts at once, even if the store refuses
    // it.
    _logo = logoPath;
    return _safeWrite(kLogo, logoPath);
}

// Clears memory only; the store and the client's token stay.
void AuthService::resetForTesting()
{
    _clearMemory();
}
