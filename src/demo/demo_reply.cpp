/*
 * Builds replies as a status, a body and a content type. The JSON kinds go through json(), which
 * writes compact text; image() hands its bytes on unchanged.
 */
#include "demo_reply.h"

#include <QJsonDocument>

DemoReply DemoReply::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

DemoReply DemoReply::success(QJsonObject members)
{
    // Inserted last, so a success member from the caller is overwritten.
    members.insert(QStringLiteral("success"), true);
    return json(members);
}

DemoReply DemoReply::refused(const QString &message)
{
    return json({{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

DemoReply DemoReply::unknown(const QString &what)
{
    return json({{QStringLiteral("success"), false},
                 {QStringLiteral("message"), QString(QStringLiteral("The demo pharmacy has no answer for ") + what)}},
                404);
}

DemoReply DemoReply::image(const QByteArray &bytes)
{
    return {200, bytes, "image/png"};
}
