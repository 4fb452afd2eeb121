/*
 * Lists and books purchase returns through one server path, where the "action" member of the
 * posted body tells the two requests apart. Booking has two forms over the same request:
 * createAnswer hands the answer on as it came, and create adds the check to it.
 */
#include "return_service.h"

#include "api_service.h"
#include "service_answer.h"

namespace
{

const QString kPath = QStringLiteral("/purchase_returns.php");

} // namespace

Future<QList<PurchaseReturn>> ReturnService::list() const
{
    return ServiceAnswer::checkedPost(kPath, OrderedJson::object({ { QStringLiteral("action"), "list" } }))
        .map([](const QJsonObject &answer) {
            return ServiceAnswer::strictList<PurchaseReturn>(answer, QStringLiteral("returns"));
        });
}

Future<QJsonObject> ReturnService::create(int stockId, int qty, const QString &reason, const QString &returnDate) const
{
    return createAnswer(stockId, qty, reason, returnDate).map(ServiceAnswer::checked);
}

// Quantity and stock id go out as given; the dialog runs ReturnRules::refusal before it calls
// this, and other callers need a check of their own.
Future<QJsonObject> ReturnService::createAnswer(
    int stockId, int qty, const QString &reason, const QString &returnDate) const
{
    OrderedJson body
        = OrderedJson::object({ { QStringLiteral("action"), "create" }, { QStringLiteral("stock_id"), stockId },
            { QStringLiteral("qty"), qty }, { QStringLiteral("reason"), reason } });
    if (!returnDate.isEmpty())
        body.insert(QStringLiteral("return_date"), returnDate);
    return ApiService::instance().post(kPath, body);
}
