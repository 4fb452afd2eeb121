/*
 * Turns inventory operations into requests to two backend scripts and the answers into typed
 * values, with an "action" member telling the script what is wanted. Reads go out as query
 * parameters and writes as ordered JSON bodies. Bill, bill item and label lists pass through one
 * helper that looks for a reported failure before it decodes. Of the writes, bill entry, bill
 * update and barcode saving hand back the raw answer, while the two stock operations reduce theirs
 * to done or failed. No call depends on an earlier one, since nothing is kept between them.
 */
#include "inventory_service.h"

#include "api_service.h"
#include "barcode_text.h"
#include "read_answer.h"
#include "service_answer.h"
#include "stock_list_reader.h"

namespace
{

const QString kInventoryPath = QStringLiteral("/bulk_inventory.php");
const QString kStockActionsPath = QStringLiteral("/stock_actions.php");

// Decodes the list without looking at "success", so a caller that needs that test must make it
// first, as checkedListOf does.
template <typename T> Future<QList<T>> listOf(const QJsonObject &answer, const QString &key)
{
    return ServiceAnswer::strictList<T>(answer, key);
}

template <typename T>
Future<QList<T>> checkedListOf(const QJsonObject &answer, const QString &key, const QString &fallback)
{
    // The failure test comes before the decoding: a refused request may carry no list at all, and
    // would otherwise be reported as a malformed answer instead of a refusal.
    if (auto failure = ServiceAnswer::failureOf(answer, fallback))
        return Future<QList<T>>::failed(*failure);
    return listOf<T>(answer, key);
}

// Keeps the order of the items. An empty list gives an empty array, so the "items" member is
// present in the body either way.
OrderedJson itemList(const QList<OrderedJson> &items)
{
    OrderedJson a = OrderedJson::array();
    for (const OrderedJson &item : items)
        a.append(item);
    return a;
}

// Leaves the key out for an empty value instead of sending "", so the body shows that nothing was
// given.
void insertIfNotEmpty(OrderedJson &body, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        body.insert(key, value);
}

} // namespace

Future<QList<StockBatch>> InventoryService::fetchStock(
    const QString &filter, const QString &search, std::optional<int> withinDays) const
{
    // With all arguments at their defaults the query is just action=stock_list, which asks for the
    // stock unfiltered.
    QueryParams q { { QStringLiteral("action"), QStringLiteral("stock_list") } };
    if (!search.isEmpty())
        q.add(QStringLiteral("search"), search);
    if (!filter.isEmpty())
        q.add(QStringLiteral("filter"), filter);
    // Tests presence, not value: a given 0 is sent as within_days=0, and only an absent number
    // leaves the parameter out.
    if (withinDays)
        q.add(QStringLiteral("within_days"), QString::number(*withinDays));
    // The whole stock in one answer, thousands of batches: read from its
    // bytes, without a parsed document in between.
    return ApiService::instance().getReading<QList<StockBatch>>(
        kInventoryPath, q, &StockListReader::read, &StockListReader::fromAnswer);
}

Future<QList<PurchaseBill>> InventoryService::purchaseBills(const QString &search) const
{
    QueryParams q { { QStringLiteral("action"), QStringLiteral("purchase_bills") } };
    if (!search.isEmpty())
        q.add(QStringLiteral("search"), search);
    // Sent with an empty search too, so a call without a search text also asks for no more than 30
    // bills.
    q.add(QStringLiteral("limit"), QStringLiteral("30"));
    return ApiService::instance().get(kInventoryPath, q).map([](const QJsonObject &answer) {
        return checkedListOf<PurchaseBill>(answer, QStringLiteral("bills"), QStringLiteral("Search failed"))
            .map([](const QList<PurchaseBill> &bills) {
                // A bill is known by its number and merchant together; one listed twice is no second bill.
                const bool repeated = ReadAnswer::repeatsKey(bills, [](const PurchaseBill &b) {
                    return std::optional<std::pair<QString, QString>>({ b.invoiceNo(), b.merchantName() });
                });
                // A repeat fails the whole list instead of dropping the second entry. Number "7"
                // from merchants A and B passes, as the pairs differ; "7" from A listed twice
                // leaves no value here, and the answer counts as malformed.
                return ServiceAnswer::orMalformed(repeated ? std::nullopt : std::optional(bills));
            });
    });
}

Future<QList<PurchaseBillItem>> InventoryService::purchaseBillItems(
    const QString &invoiceNo, const QString &merchantName) const
{
    // Both parts are sent even when empty, because the number alone does not tell one merchant's
    // bill from another's.
    const QueryParams q { { QStringLiteral("action"), QStringLiteral("purchase_bill_items") },
        { QStringLiteral("invoice_no"), invoiceNo }, { QStringLiteral("merchant_name"), merchantName } };
    return ApiService::instance().get(kInventoryPath, q).map([](const QJsonObject &answer) {
        return checkedListOf<PurchaseBillItem>(
            answer, QStringLiteral("items"), QStringLiteral("Could not load bill items"));
    });
}

Future<QList<StockBatch>> InventoryService::barcodeLabels(const QString &search) const
{
    // The search parameter is sent even when it is empty, unlike in fetchStock and purchaseBills,
    // which then leave it out.
    const QueryParams q { { QStringLiteral("action"), QStringLiteral("barcode_labels") },
        { QStringLiteral("search"), search } };
    return ApiService::instance().get(kInventoryPath, q).map([](const QJsonObject &answer) {
        return checkedListOf<StockBatch>(answer, QStringLiteral("items"), QStringLiteral("Search failed"));
    });
}

Future<BarcodeLookupResult> InventoryService::barcodeLookup(const QString &code) const
{
    const QueryParams q { { QStringLiteral("action"), QStringLiteral("barcode_lookup") },
        { QStringLiteral("barcode"), cleanBarcode(code) } };
    return ApiService::instance().get(kInventoryPath, q).map([](const QJsonObject &answer) {
        return BarcodeLookupResult(answer);
    });
}

Future<QList<MedicineSuggestion>> InventoryService::autocomplete(const QString &query) const
{
    const QString q = query.trimmed();
    // Measured after trimming: " a " counts as one character and ends here, while " ab " is sent
    // as "ab".
    if (q.size() < 2)
        return Future<QList<MedicineSuggestion>>::resolved({});
    const QueryParams params { { QStringLiteral("action"), QStringLiteral("autocomplete") },
        { QStringLiteral("q"), q } };
    return ApiService::instance().get(kInventoryPath, params).map([](const QJsonObject &answer) {
        // Its answers need not say "success"; one that says false is a failed search, never "no matches".
        const QJsonValue success = answer.value(QStringLiteral("success"));
        // A missing or non-boolean "success" passes on to the list check below. The dereference
        // relies on failureOf giving a failure for every answer whose "success" is false.
        if (success.isBool() && !success.toBool())
            return Future<QList<MedicineSuggestion>>::failed(
                *ServiceAnswer::failureOf(answer, QStringLiteral("Search failed")));
        const auto objects = ServiceAnswer::objectList(answer, QStringLiteral("suggestions"));
        // No value here means that the list could not be read. It fails the search, so the caller
        // can tell it from an empty list, which resolves normally.
        if (!objects)
            return Future<QList<MedicineSuggestion>>::failed(ServiceAnswer::malformed());
        QList<MedicineSuggestion> out;
        for (const QJsonObject &o : *objects)
            out.append(MedicineSuggestion::fromJson(o));
        return Future<QList<MedicineSuggestion>>::resolved(out);
    });
}

Future<QJsonObject> InventoryService::quickAdd(const QList<OrderedJson> &items, const QString &invoiceNo,
    const QString &merchantName, const QString &purchaseDate) const
{
    // The merchant name is sent even when empty; only the date and the invoice number are optional
    // members.
    OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("quick_add") },
        { QStringLiteral("items"), itemList(items) }, { QStringLiteral("merchant_name"), merchantName } });
    insertIfNotEmpty(body, QStringLiteral("purchase_date"), purchaseDate);
    insertIfNotEmpty(body, QStringLiteral("invoice_no"), invoiceNo);
    return ApiService::instance().post(kInventoryPath, body);
}

Future<QJsonObject> InventoryService::updatePurchaseBill(const QList<OrderedJson> &items, const QString &invoiceNo,
    const QString &merchantName, const QString &origInvoiceNo, const QString &origMerchantName,
    const QList<int> &origPurchaseIds, const QString &purchaseDate) const
{
    // The "orig_" members describe the bill as it was before the edit and the others its new
    // content, so a changed number or merchant travels beside the old one. Mixing the two up would
    // point the update at a different bill.
    OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("update_purchase_bill") },
        { QStringLiteral("orig_purchase_ids"), ServiceAnswer::intArray(origPurchaseIds) },
        { QStringLiteral("orig_invoice_no"), origInvoiceNo },
        { QStringLiteral("orig_merchant_name"), origMerchantName }, { QStringLiteral("items"), itemList(items) },
        { QStringLiteral("merchant_name"), merchantName } });
    insertIfNotEmpty(body, QStringLiteral("purchase_date"), purchaseDate);
    // An emptied invoice number leaves its key out, while "orig_invoice_no" above is sent even
    // when empty.
    insertIfNotEmpty(body, QStringLiteral("invoice_no"), invoiceNo);
    return ApiService::instance().post(kInventoryPath, body);
}

Future<QJsonObject> InventoryService::saveBarcodes(const QList<BarcodeAssignment> &codes) const
{
    // An empty list of codes still posts, with an empty "items" array; a caller that wants no
    // request must test for that itself.
    OrderedJson items = OrderedJson::array();
    for (const BarcodeAssignment &c : codes)
        items.append(OrderedJson::object(
            { { QStringLiteral("purchase_id"), c.purchaseId }, { QStringLiteral("barcode"), c.barcode } }));
    return ApiService::instance().post(kInventoryPath,
        OrderedJson::object(
            { { QStringLiteral("action"), QStringLiteral("save_barcode") }, { QStringLiteral("items"), items } }));
}

Future<Done> InventoryService::updateStock(const OrderedJson &fields) const
{
    OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), QStringLiteral("update_stock") } });
    // A caller's "action" is skipped without an error, and the other fields keep their own order
    // behind the real one.
    for (const QString &key : fields.keys()) {
        // The action is this operation's; a field of that name must not replace it.
        if (key != QLatin1String("action"))
            body.insert(key, fields.value(key));
    }
    return ServiceAnswer::checkedPostDone(kStockActionsPath, body);
}

Future<Done> InventoryService::adjustStock(const QList<StockChange> &changes) const
{
    OrderedJson list = OrderedJson::array();
    for (const StockChange &c : changes) {
        OrderedJson o = OrderedJson::object({ { QStringLiteral("stock_id"), c.stockId },
            { QStringLiteral("counted_qty"), c.countedQty }, { QStringLiteral("reason"), c.reason } });
        // Tests presence, not text: a note set to "" is sent as "", while an unset one leaves the
        // key out. Stock 12 counted as 40 without a note gives
        // {"stock_id":12,"counted_qty":40,"reason":...}.
        if (c.note)
            o.insert(QStringLiteral("note"), *c.note);
        list.append(o);
    }
    // All changes travel in one request, so the caller gets a single success or failure for the
    // whole list, not one per batch.
    return ServiceAnswer::checkedPostDone(kStockActionsPath,
        OrderedJson::object(
            { { QStringLiteral("action"), QStringLiteral("adjust_stock") }, { QStringLiteral("changes"), list } }));
}
