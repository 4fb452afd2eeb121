/*
 * Sends two stock changes, a merge of batches and a new price, as JSON posts to one path, where
 * the body's "action" tells them apart. Both turn the answer's count into an int, or into a failed
 * future when that number is out of range.
 */
#include "stock_action_service.h"

#include "json_read.h"
#include "service_answer.h"

#include <cmath>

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
        // Merged stock may be negative when the batches were oversold, but
        // never past any real stock.
        const QJsonValue v = answer.value(QStringLiteral("merged_qty"));
        // Truncation goes toward zero, so -12.7 gives -12.
        const double merged = std::trunc(Json::toOptDouble(v).value_or(0.0));
        // The range is tested while the value is still a double, since casting one too large for
        // an int is undefined. NaN passes any "greater than" test, hence the separate finite check
        // on the raw value.
        if (std::fabs(merged) > Json::kQuantityLimit || (v.isDouble() && !std::isfinite(v.toDouble())))
            return Future<int>::failed(ServiceAnswer::malformed());
        return Future<int>::resolved(static_cast<int>(merged));
    });
}

Future<int> StockActionService::updatePrice(const QList<int> &stockIds, double mrp) const
{
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("update_price") },
        { QStringLiteral("stock_ids"), ServiceAnswer::intArray(stockIds) }, { QStringLiteral("mrp"), mrp } });
    return ServiceAnswer::checkedPost(kPath, body).map([](const QJsonObject &answer) {
        // Collects range failures, so ok() tells something only after count() has run.
        Json::Checked c;
        const int updated = c.count(answer.value(QStringLiteral("updated")));
        return c.ok() ? Future<int>::resolved(updated) : Future<int>::failed(ServiceAnswer::malformed());
    });
}
