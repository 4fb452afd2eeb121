#include "demo_request.h"

#include "demo_json.h"

#include <QJsonDocument>

DemoRequest DemoRequest::from(const ApiRequest &request, const QDateTime &now)
{
    DemoRequest r;
    r.kind = request.kind;
    r.path = request.url.path();
    const qsizetype api = r.path.lastIndexOf(QLatin1String("/api/app"));
    if (api >= 0)
        r.path = r.path.mid(api + 8);
    r.query = QUrlQuery(request.url);
    r.raw = request.body;
    r.now = now;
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
