#include "return_service.h"

#include "api_service.h"
#include "service_answer.h"

namespace
{

const QString kPath = QStringLiteral("/purchase_returns.php");

Future<QJsonObject> send(const OrderedJson &body)
{
    return ApiService::instance().post(kPath, body).map([](const QJsonObject &answer) {
        if (auto failure = ServiceAnswer::failureOf(answer, QStringLiteral("Request failed")))
            return Future<QJsonObject>::failed(*failure);
        return Future<QJsonObject>::resolved(answer);
    });
}

} // namespace

Future<QList<PurchaseReturn>> ReturnService::list() const
{
    return send(OrderedJson::object({ { QStringLiteral("action"), "list" } })).map([](const QJsonObject &answer) {
        const auto objects = ServiceAnswer::objectList(answer, QStringLiteral("returns"));
        if (!objects)
            return Future<QList<PurchaseReturn>>::failed(ServiceAnswer::malformed());
        QList<PurchaseReturn> out;
        out.reserve(objects->size());
        for (const QJsonObject &o : *objects) {
            auto r = PurchaseReturn::fromJson(o);
            if (!r)
                return Future<QList<PurchaseReturn>>::failed(ServiceAnswer::malformed());
            out.append(*r);
        }
        return Future<QList<PurchaseReturn>>::resolved(out);
    });
}

Future<QJsonObject> ReturnService::create(int stockId, int qty, const QString &reason, const QString &returnDate) const
{
    OrderedJson body
        = OrderedJson::object({ { QStringLiteral("action"), "create" }, { QStringLiteral("stock_id"), stockId },
            { QStringLiteral("qty"), qty }, { QStringLiteral("reason"), reason } });
    if (!returnDate.isEmpty())
        body.insert(QStringLiteral("return_date"), returnDate);
    return send(body);
}
