/*
 * Carries a confirmed bill to the backend and describes it afterwards. `send` first settles the
 * distributor's name, then `_post` chooses between update and add from `editing`. The methods are
 * const and work on the stored fields, so the name the backend prefers reaches the caller only
 * through `named`.
 */
#include "purchase_save_request.h"

#include "purchase_bill.h"

#include "purchase_fill.h"

#include "distributor_service.h"
#include "inventory_service.h"

QByteArray PurchaseSaveRequest::key() const
{
    // The 0x1F separator keeps neighbouring fields apart: without it, distributor "AB" with
    // invoice "1" would read the same as "A" with "B1". Items are added in list order, so the same
    // items in another order give another key.
    QByteArray k = (editing ? "update\x1F" : "add\x1F") + distributorName.toUtf8() + '\x1F' + invoiceNo.toUtf8()
        + '\x1F' + purchaseDate.toUtf8() + '\x1F' + origInvoiceNo.toUtf8() + '\x1F' + origMerchantName.toUtf8()
        + '\x1F';
    for (int id : origPurchaseIds)
        k += QByteArray::number(id) + ',';
    for (const OrderedJson &item : items)
        k += '\x1F' + item.toJson();
    return k;
}

Future<QJsonObject> PurchaseSaveRequest::_post() const
{
    // `mark` uses the same fallback name; the two must stay equal for the mark to fit the stored
    // bill.
    const QString merchant = distributorName.isEmpty() ? QStringLiteral("Purchase") : distributorName;
    InventoryService service;
    return editing ? service.updatePurchaseBill(
               items, invoiceNo, merchant, origInvoiceNo, origMerchantName, origPurchaseIds, purchaseDate)
                   : service.quickAdd(items, invoiceNo, merchant, purchaseDate);
}

Future<QJsonObject> PurchaseSaveRequest::send(const std::function<void(const QString &)> &named) const
{
    if (distributorName.isEmpty())
        return _post();
    Future<QJsonObject> sent;
    // A copy, because the callbacks may run after this object is gone.
    const PurchaseSaveRequest confirmed = *this;
    // Hands the result of the post, answer or error, on to the future the caller already has.
    const auto pass = [sent](Future<QJsonObject> posted) {
        posted.then(
            nullptr, [sent](const QJsonObject &a) mutable { sent.resolve(a); },
            [sent](const ApiException &e) mutable { sent.reject(e); });
    };
    DistributorService()
        .ensure(distributorName)
        .then(
            nullptr,
            [named, confirmed, pass](const EnsuredDistributor &ensured) {
                PurchaseSaveRequest request = confirmed;
                // A blank name in the answer leaves the typed one in place.
                if (!ensured.name.trimmed().isEmpty())
                    request.distributorName = ensured.name;
                // `named` runs before the bill is posted, so the caller knows the name even if the
                // post then fails.
                named(request.distributorName);
                pass(request._post());
            },
            [confirmed, pass](const ApiException &) { pass(confirmed._post()); });
    return sent;
}

WriteMark PurchaseSaveRequest::mark() const
{
    const QString merchant = distributorName.isEmpty() ? QStringLiteral("Purchase") : distributorName;
    return { QStringLiteral("purchase bills"),
        PurchaseBill::markOf(merchant, invoiceNo, purchaseDate, static_cast<int>(items.size())) };
}

QString PurchaseSaveRequest::doneText(const QJsonObject &answer) const
{
    const int n = PurchaseFill::importedCount(answer, static_cast<int>(items.size()));
    return editing ? QStringLiteral("Bill updated (%1 item(s))").arg(n)
                   : QStringLiteral("%1 medicine(s) added to stock!").arg(n);
}
