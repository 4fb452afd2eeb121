/*
 * Reads a link session from the backend's answer and writes the compact JSON for its QR code.
 */
#include "mobile_link_session.h"

#include "ordered_json.h"

std::optional<MobileLinkSession> MobileLinkSession::fromJson(const QJsonObject &json)
{
    const QJsonValue id = json.value(QStringLiteral("session_id"));
    const QJsonValue code = json.value(QStringLiteral("code"));
    const QJsonValue expires = json.value(QStringLiteral("expires_in"));
    // An absent key passes but a null does not: null is defined, yet neither a string nor a
    // number, so it gives nullopt.
    if ((!id.isUndefined() && !id.isString()) || (!code.isUndefined() && !code.isString())
        || (!expires.isUndefined() && !expires.isDouble()))
        return std::nullopt;
    // An absent key becomes an empty string here; "expires_in" is checked above but not kept.
    return MobileLinkSession { id.toString(), code.toString() };
}

QByteArray MobileLinkSession::qrPayload() const
{
    return OrderedJson::object({ { QStringLiteral("v"), 1 }, { QStringLiteral("app"), "velora-pc" },
                                   { QStringLiteral("code"), code }, { QStringLiteral("session"), sessionId } })
        .toJson();
}
