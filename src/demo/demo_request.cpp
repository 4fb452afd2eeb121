/*
 * Turns a transport request into parameters that endpoints read the same way for a GET and a POST.
 * The typed readers go through value(), which picks the query or the body.
 */
#include "demo_request.h"

#include "demo_json.h"

#include <QJsonDocument>

QString DemoRequest::pathOf(const QUrl &url)
{
    const QString path = url.path();
    // For "/demo/api/app/bookings.php" the marker is found at 5; skipping its 8 characters leaves
    // "/bookings.php".
    const qsizetype api = path.lastIndexOf(QLatin1String("/api/app"));
    return api >= 0 ? path.mid(api + 8) : path;
}

DemoRequest DemoRequest::from(const ApiRequest &request, const QDateTime &now)
{
    DemoRequest r;
    r.kind = request.kind;
    r.path = pathOf(request.url);
    r.query = QUrlQuery(request.url);
    r.raw = request.body;
    r.now = now;
    // A body that isn't a JSON object gives an empty object, so its keys read as undefined.
    if (request.kind == ApiRequest::Kind::Post)
        r.body = QJsonDocument::fromJson(request.body).object();
    return r;
}

QJsonValue DemoRequest::value(const QString &key) const
{
    if (kind == ApiRequest::Kind::Get) {
        if (!query.hasQueryItem(key))
            return QJsonValue(QJsonValue::Undefined);
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }
    return body.value(key);
}

bool DemoRequest::has(const QString &key) const
{
    const QJsonValue v = value(key);
    return !v.isUndefined() && !v.isNull();
}

QString DemoRequest::text(const QString &key) const
{
    return DemoJson::textOf(value(key));
}

int DemoRequest::integer(const QString &key) const
{
    return DemoJson::intOf(value(key));
}

double DemoRequest::number(const QString &key) const
{
    return DemoJson::numberOf(value(key));
}
