#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

/// One link session as the backend created it.
struct MobileLinkSession {
    QString sessionId;
    QString code;

    /// Strict kinds: "session_id" and "code" texts, "expires_in" a number, each or absent.
    static std::optional<MobileLinkSession> fromJson(const QJsonObject &json);

    /// What the QR code carries, compact and in this order:
    ///   {"v":1,"app":"velora-pc","code":"K7P2QX","session":"s-91"}
    QByteArray qrPayload() const;

    bool operator==(const MobileLinkSession &) const = default;
};
