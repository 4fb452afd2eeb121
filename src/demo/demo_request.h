#pragma once

#include "api_transport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrlQuery>

/// One request as the demo's server reads it: the query of a GET, the JSON
/// body of a POST, the raw bytes of an upload.
struct DemoRequest
{
    ApiRequest::Kind kind = ApiRequest::Kind::Get;
    QString path;
    QUrlQuery query;
    QJsonObject body;
    QByteArray raw;
    QDateTime now;

    static DemoRequest from(const ApiRequest &request, const QDateTime &now);
    /// The endpoint's path of a request's address ("/bookings.php").
    static QString pathOf(const QUrl &url);

    /// A parameter: from the query of a GET, from the body otherwise.
    QJsonValue value(const QString &key) const;
    bool has(const QString &key) const;
    QString text(const QString &key) const;
    int integer(const QString &key) const;
    double number(const QString &key) const;
    QString action() const { return text(QStringLiteral("action")); }
    QDate today() const { return now.date(); }
};
