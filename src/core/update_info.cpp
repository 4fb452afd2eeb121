/*
 * Turns the feed's JSON object into an UpdateInfo, or into an ApiException that says what is wrong
 * with it. The types of the known keys are checked first, so the reading after that meets either
 * the expected type or a missing or null value, which falls back to a default. The file name is
 * worked out from the address at each call, not taken from the feed.
 */
#include "update_info.h"

#include <QJsonValue>
#include <QUrl>

#include <cmath>

namespace
{

/// A present, non-null value must be of `type`.
bool hasWrongType(const QJsonObject &json, const char *key, QJsonValue::Type type)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull() && v.type() != type;
}

QString textOr(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

} // namespace

std::variant<UpdateInfo, ApiException> UpdateInfo::fromJson(const QJsonObject &json)
{
    struct Key {
        const char *name;
        QJsonValue::Type type;
    };
    static const Key keys[] = { { "latest_version", QJsonValue::String }, { "download_url", QJsonValue::String },
        { "notes", QJsonValue::String }, { "file_name", QJsonValue::String }, { "size_bytes", QJsonValue::Double },
        { "published_at", QJsonValue::String }, { "signature", QJsonValue::String } };
    // The first bad key in table order ends the read, even one such as file_name that is not
    // copied into the result.
    for (const Key &key : keys) {
        if (hasWrongType(json, key.name, key.type))
            return ApiException(
                QStringLiteral("Invalid update response: \"%1\" has the wrong type").arg(QLatin1String(key.name)));
    }

    UpdateInfo info;
    info.latestVersion = textOr(json, "latest_version", QStringLiteral("0.0.0"));
    info.downloadUrl = textOr(json, "download_url", QString());
    info.notes = textOr(json, "notes", QString());

    const QJsonValue size = json.value(QLatin1String("size_bytes"));
    if (size.isDouble()) {
        // A size that is not a whole number in range is refused outright: the
        // download stops at it, so 1e300 or 12.5 must not slip through a cast.
        const double d = size.toDouble();
        // The negated range test also refuses a NaN. A given 0 is refused too, so a stored 0 can
        // only mean that the feed gave no size; 1073741824 is the largest value that passes.
        if (!(d >= 1 && d <= double(maxInstallerBytes)) || std::floor(d) != d)
            return ApiException(QStringLiteral("Invalid update response: the installer size is not a whole "
                                               "number of bytes between 1 and %1")
                                    .arg(maxInstallerBytes));
        info.sizeBytes = qint64(d);
    }

    const QJsonValue signature = json.value(QLatin1String("signature"));
    if (signature.isString()) {
        // Without the abort flag Qt skips characters outside the base64 alphabet and decodes the
        // rest into a different signature.
        const auto decoded
            = QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return ApiException(QStringLiteral("Invalid update response: the signature is not base64"));
        info.signature = *decoded;
    }
    return info;
}

QString UpdateInfo::fileName() const
{
    const QString path = QUrl(downloadUrl).path(QUrl::FullyDecoded);
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path; a path ending in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}
