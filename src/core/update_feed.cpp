/*
 * Decides whether a feed answer holds an update to offer. readUpdateFeed checks the status, the
 * JSON, the success flag, the fields, the version and the offer in that order, and stops at the
 * first that settles the matter. It ends in an ApiException, an empty optional or the offer. Of
 * the signature only the length is checked here.
 */
#include "update_feed.h"

#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <array>

namespace
{

std::array<qint64, 3> versionParts(const QString &version)
{
    std::array<qint64, 3> parts { 0, 0, 0 };
    const QStringList pieces = version.split(u'.');
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const qint64 n = pieces.at(i).toLongLong(&ok);
        // "+1" or " 1" are not whole numbers as a version writes them.
        const bool digitsOnly = !pieces.at(i).isEmpty()
            && std::all_of(pieces.at(i).begin(), pieces.at(i).end(), [](QChar c) { return c.isDigit(); });
        // toLongLong clears ok for a number out of range, so an oversized part counts as 0 just as
        // text does: "1.x.3" becomes 1, 0, 3.
        parts[size_t(i)] = ok && digitsOnly ? n : 0;
    }
    return parts;
}

constexpr qsizetype signatureBytes = 64;

} // namespace

QString currentAppVersion()
{
    return QStringLiteral("1.0.2");
}

bool isNewerVersion(const QString &offered, const QString &current)
{
    const auto a = versionParts(offered);
    const auto b = versionParts(current);
    for (size_t i = 0; i < 3; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    return false;
}

std::optional<QString> offerProblem(const UpdateInfo &info)
{
    // StrictMode makes a malformed address invalid, where the default mode would try to correct
    // it.
    const QUrl url(info.downloadUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QStringLiteral("the download address is not an HTTPS address");
    if (info.sizeBytes <= 0)
        return QStringLiteral("the offer does not give the installer's size");
    if (info.signature.size() != signatureBytes)
        return QStringLiteral("the offer carries no valid signature");
    return std::nullopt;
}

std::variant<std::optional<UpdateInfo>, ApiException> readUpdateFeed(
    int status, const QByteArray &body, const QString &current)
{
    if (status != 200)
        return ApiException(QStringLiteral("Update check failed (HTTP %1)").arg(status), status);
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return ApiException(QStringLiteral("Invalid update response"));
    const QJsonObject json = doc.object();
    // Compares type as well as value: "true" as text or the number 1 means no offer, not a
    // failure.
    if (json.value(QLatin1String("success")) != QJsonValue(true))
        return std::optional<UpdateInfo>();

    auto read = UpdateInfo::fromJson(json);
    if (auto *failure = std::get_if<ApiException>(&read))
        return *failure;
    const UpdateInfo info = std::get<UpdateInfo>(read);
    // Comes before offerProblem, so a feed naming the installed version is no error even when its
    // size or signature would not pass.
    if (info.downloadUrl.isEmpty() || !isNewerVersion(info.latestVersion, current))
        return std::optional<UpdateInfo>();
    if (const auto problem = offerProblem(info))
        return ApiException(*problem);
    return std::optional<UpdateInfo>(info);
}
