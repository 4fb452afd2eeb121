#include "stock_action_service.h"

#include "api_service.h"
#include "json_read.h"
#include "service_answer.h"

namespace
{

const QString kPath = QStringLiteral("/stock_actions.php");

OrderedJson intList(const QList<int> &ids)
{
    OrderedJson a = OrderedJson::array();
    for (int id : ids)
        a.append(id);
    return a;
}

Future<int> checkedInt(const QJsonObject &answer, const QString &key, bool truncate)
{
    if (auto failure = ServiceAnswer::failureOf(answer, QStringLiteral("Request failed")))
        return Future<int>::failed(*failure);
    const QJsonValue v = answer.value(key);
    return Future<int>::resolved(truncate ? Json::toIntTruncated(v) : Json::toInt(v));
}

} // namespace

Future<int> StockActionService::mergeBatches(int keepStockId, const QList<int> &mergeStockIds) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("merge_batches") },
        { QStringLiteral("keep_stock_id"), keepStockId },
        { QStringLiteral("merge_stock_ids"), intList(mergeStockIds) } });
    return ApiService::instance().post(kPath, body).map([](const QJsonObject &answer) {
        return checkedInt(answer, QStringLiteral("merged_qty"), true);
    });
}

Future<int> StockActionService::updatePrice(const QList<int> &stockIds, double mrp) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("update_price") },
        { QStringLiteral("stock_ids"), intList(stockIds) }, { QStringLiteral("mrp"), mrp } });
    return ApiService::instance().post(kPath, body).map([](const QJsonObject &answer) {
        return checkedInt(answer, QStringLiteral("updated"), false);
    });
}
