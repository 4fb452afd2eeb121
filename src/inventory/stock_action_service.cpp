#include "stock_action_service.h"

#include "json_read.h"
#include "service_answer.h"

namespace
{

const QString kPath = QStringLiteral("/stock_actions.php");

} // namespace

Future<int> StockActionService::mergeBatches(int keepStockId, const QList<int> &mergeStockIds) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("merge_batches") },
        { QStringLiteral("keep_stock_id"), keepStockId },
        { QStringLiteral("merge_stock_ids"), ServiceAnswer::intArray(mergeStockIds) } });
    return ServiceAnswer::checkedPost(kPath, body).map([](const QJsonObject &answer) {
        return Json::toIntTruncated(answer.value(QStringLiteral("merged_qty")));
    });
}

Future<int> StockActionService::updatePrice(const QList<int> &stockIds, double mrp) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("update_price") },
        { QStringLiteral("stock_ids"), ServiceAnswer::intArray(stockIds) }, { QStringLiteral("mrp"), mrp } });
    return ServiceAnswer::checkedPost(kPath, body).map([](const QJsonObject &answer) {
        return Json::toInt(answer.value(QStringLiteral("updated")));
    });
}
