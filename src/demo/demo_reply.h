#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

/// What the demo's server sends back: a status and JSON bytes, as a server would.
struct DemoReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";

    static DemoReply json(const QJsonObject &object, int status = 200);
    /// {"success": true} with the given members.
    static DemoReply success(QJsonObject members = {});
    /// A 2xx answer that says no, with the message the views show.
    static DemoReply refused(const QString &message);
    /// A request the demo has no answer for.
    static DemoReply unknown(const QString &what);
    /// A stored picture.
    static DemoReply image(const QByteArray &bytes);
};
