#pragma once

#include "api_exception.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <variant>

/// An update the feed offers. Besides the version, address and notes, an
/// offer carries what the installer is checked against before it runs: its
/// exact size and the publisher's signature.
struct UpdateInfo {
    QString latestVersion = QStringLiteral("0.0.0");
    QString downloadUrl;
    QString notes;
    /// 0 when the feed gave none.
    qint64 sizeBytes = 0;
    /// The raw detached signature; empty when the feed gave none.
    QByteArray signature;

    /// Reads the feed's object; a key of the wrong JSON type fails the read.
    static std::variant<UpdateInfo, ApiException> fromJson(const QJsonObject &json);

    /// The last segment of the address's path, as shown to the user:
    /// "https://h/dl/Setup%201.exe?t=9" -> "Setup 1.exe".
    QString fileName() const;
};

/// The largest installer an offer may announce.
inline constexpr qint64 maxInstallerBytes = qint64(1) << 30;
