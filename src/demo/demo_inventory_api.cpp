#include "demo_inventory_api.h"

#include "demo_json.h"
#include "demo_money.h"
#include "demo_pharmacy.h"
#include "demo_request.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

using DemoJson::contains;
using DemoJson::intOf;
using DemoJson::numberOf;
using DemoJson::textOf;

namespace {

const QString kStockId = QStringLiteral("stock_id");
const QString kQty = QStringLiteral("current_quantity");
const QString kUpp = QStringLiteral("units_per_pack");

int uppOf(const QJsonObject &o)
{
    return std::max(1, o.value(kUpp).toInt());
}

QList<QJsonObject> sortedStock(const QList<QJsonObject> &stock)
{
    QList<QJsonObject> out = stock;
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int byName = QString::compare(a.value(QStringLiteral("item_name")).toString(),
                                            b.value(QStringLiteral("item_name")).toString(), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return a.value(QStringLiteral("expiry_date")).toString() < b.value(QStringLiteral("expiry_date")).toString();
    });
    return out;
}

bool matchesStock(const QJsonObject &b, const QString &search)
{
    return contains(b.value(QStringLiteral("item_name")).toString(), search)
           || contains(b.value(QStringLiteral("batch_number")).toString(), search)
           || contains(b.value(QStringLiteral("barcode")).toString(), search)
           || contains(b.value(QStringLiteral("generic_name")).toString(), search);
}

DemoReply stockList(DemoPharmacy &p, const DemoRequest &r)
{
    const QString search = r.text(QStringLiteral("search")).trimmed();
    const bool expiring = r.text(QStringLiteral("filter")) == QLatin1String("expiring");
    const QDate limit = r.today().addDays(r.has(QStringLiteral("within_days")) ? r.integer(QStringLiteral("within_days")) : 90);
    QJsonArray items;
    for (const QJsonObject &b : sortedStock(p.stock)) {
        if (!search.isEmpty() && !matchesStock(b, search))
            continue;
        if (expiring) {
            const QDate e = QDate::fromString(b.value(QStringLiteral("expiry_date")).toString(), Qt::ISODate);
            if (!e.isValid() || e > limit || b.value(kQty).toInt() <= 0)
                continue;
        }
        items.append(DemoInventoryApi::stockRow(b));
    }
    return DemoReply::success({{QStringLiteral("items"), items}, {QStringLiteral("count"), items.size()}});
}

struct BillKey
{
    QString invoiceNo;
    QString merchant;
    bool operator<(const BillKey &o) const
    {
        return std::tie(invoiceNo, merchant) < std::tie(o.invoiceNo, o.merchant);
    }
    bool operator==(const BillKey &o) const = default;
};

size_t qHash(const BillKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.invoiceNo, key.merchant);
}

BillKey keyOf(const QJsonObject &line)
{
    return {line.value(QStringLiteral("invoice_no")).toString(), line.value(QStringLiteral("merchant_name")).toString()};
}

DemoReply purchaseBills(DemoPharmacy &p, const DemoRequest &r)
{
    const QString search = r.text(QStringLiteral("search")).trimmed();
    const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 30;
    QMap<BillKey, QJsonObject> bills;
    QSet<BillKey> matching;
    for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
        const BillKey key = keyOf(line);
        QJsonObject &bill = bills[key];
        if (bill.isEmpty())
            bill = {{QStringLiteral("invoice_no"), key.invoiceNo}, {QStringLiteral("merchant_name"), key.merchant},
                    {QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date"))},
                    {QStringLiteral("items"), 0}, {QStringLiteral("strips"), 0}, {QStringLiteral("total"), 0.0}};
        bill.insert(QStringLiteral("items"), bill.value(QStringLiteral("items")).toInt() + 1);
        bill.insert(QStringLiteral("strips"), bill.value(QStringLiteral("strips")).toInt()
                                                  + line.value(QStringLiteral("quantity")).toInt());
        bill.insert(QStringLiteral("total"),
                    _r2(bill.value(QStringLiteral("total")).toDouble() + DemoMoney::lineTotal(line)));
        if (search.isEmpty() || contains(key.invoiceNo, search) || contains(key.merchant, search)
            || contains(line.value(QStringLiteral("item_name")).toString(), search))
            matching.insert(key);
    }
    QList<QJsonObject> list;
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        if (matching.contains(it.key()))
            list.append(it.value());
    }
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("purchase_date")).toString() > b.value(QStringLiteral("purchase_date")).toString();
    });
    if (limit > 0 && list.size() > limit)
        list = list.mid(0, limit);
    return DemoReply::success({{QStringLiteral("bills"), DemoJson::arrayOf(list)}});
}

DemoReply purchaseBillItems(DemoPharmacy &p, const DemoRequest &r)
{
    const BillKey key{r.text(QStringLiteral("invoice_no")), r.text(QStringLiteral("merchant_name"))};
    QList<QJsonObject> items;
    for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
        if (keyOf(line).invoiceNo == key.invoiceNo && keyOf(line).merchant == key.merchant)
            items.append(line);
    }
    if (items.isEmpty())
        return DemoReply::refused(QStringLiteral("Bill not found"));
    return DemoReply::success({{QStringLiteral("items"), DemoJson::arrayOf(items)}});
}

DemoReply barcodeLabels(DemoPharmacy &p, const DemoRequest &r)
{
    const QString search = r.text(QStringLiteral("search")).trimmed();
    QJsonArray items;
    for (const QJsonObject &b : sortedStock(p.stock)) {
        if (b.value(QStringLiteral("purchase_id")).toInt() > 0 && matchesStock(b, search) && items.size() < 200)
            items.append(DemoInventoryApi::stockRow(b));
    }
    return DemoReply::success({{QStringLiteral("items"), items}});
}

DemoReply barcodeLookup(DemoPharmacy &p, const DemoRequest &r)
{
    const QString code = r.text(QStringLiteral("barcode")).trimmed();
    for (const QJsonObject &b : std::as_const(p.stock)) {
        if (!code.isEmpty() && b.value(QStringLiteral("barcode")).toString() == code) {
            return DemoReply::success(
                {{QStringLiteral("found"), true},
                 {QStringLiteral("medicine"),
                  QJsonObject{{QStringLiteral("name"), b.value(QStringLiteral("item_name"))},
                              {QStringLiteral("manufacturer"), b.value(QStringLiteral("manufacturer"))},
                              {QStringLiteral("category"), b.value(QStringLiteral("category"))}}},
                 {QStringLiteral("batch"), b.value(QStringLiteral("batch_number"))},
                 {QStringLiteral("exp"), b.value(QStringLiteral("expiry_date"))}});
        }
    }
    return DemoReply::success({{QStringLiteral("found"), false}});
}

DemoReply autocomplete(DemoPharmacy &p, const DemoRequest &r)
{
    const QString q = r.text(QStringLiteral("q")).trimmed();
    QJsonArray suggestions;
    QSet<QString> seen;
    for (const QJsonObject &b : sortedStock(p.stock)) {
        const QString name = b.value(QStringLiteral("item_name")).toString();
        if (suggestions.size() >= 20 || seen.contains(name) || !matchesStock(b, q))
            continue;
        seen.insert(name);
        suggestions.append(QJsonObject{{QStringLiteral("name"), name},
                                       {QStringLiteral("generic_name"), b.value(QStringLiteral("generic_name"))},
                                       {QStringLiteral("category"), b.value(QStringLiteral("category"))}});
    }
    return DemoReply::success({{QStringLiteral("suggestions"), suggestions}});
}

/// Stores the lines of one bill: a new batch and a purchase line each. The new purchase ids, in order.
QJsonArray addLines(DemoPharmacy &p, const DemoRequest &r)
{
    const QString merchant = r.text(QStringLiteral("merchant_name"));
    const QString date = r.has(QStringLiteral("purchase_date")) ? r.text(QStringLiteral("purchase_date"))
                                                                : r.today().toString(Qt::ISODate);
    const QString invoiceNo = r.text(QStringLiteral("invoice_no"));
    QJsonArray ids;
    for (const QJsonValue &v : r.body.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const int upp = std::max(1, intOf(item.value(kUpp)));
        const int strips = intOf(item.value(QStringLiteral("quantity"))) + intOf(item.value(QStringLiteral("free_qty")));
        const int stockId = p.nextStockId++;
        const int purchaseId = p.nextPurchaseId++;
        QJsonObject batch{
            {kStockId, stockId},
            {QStringLiteral("purchase_id"), purchaseId},
            {QStringLiteral("item_name"), textOf(item.value(QStringLiteral("item_name")))},
            {QStringLiteral("batch_number"), textOf(item.value(QStringLiteral("batch_number")))},
            {QStringLiteral("expiry_date"), textOf(item.value(QStringLiteral("expiry_date")))},
            {kQty, strips * upp},
            {kUpp, upp},
            {QStringLiteral("sales_price"), numberOf(item.value(QStringLiteral("sales_price")))},
            {QStringLiteral("purchase_rate"), numberOf(item.value(QStringLiteral("purchase_rate")))},
            {QStringLiteral("gst_percent"), numberOf(item.value(QStringLiteral("gst_percent")))},
            {QStringLiteral("manufacturer"), textOf(item.value(QStringLiteral("manufacturer")))},
            {QStringLiteral("category"), textOf(item.value(QStringLiteral("category")))},
            {QStringLiteral("pack_size"), textOf(item.value(QStringLiteral("pack_size")))},
            {QStringLiteral("barcode"), QString()},
            {QStringLiteral("generic_name"), QString()},
        };
        p.stock.append(batch);
        QJsonObject line = batch;
        line.remove(kQty);
        line.remove(QStringLiteral("generic_name"));
        line.insert(QStringLiteral("quantity"), intOf(item.value(QStringLiteral("quantity"))));
        line.insert(QStringLiteral("free_qty"), intOf(item.value(QStringLiteral("free_qty"))));
        line.insert(QStringLiteral("scheme"), textOf(item.value(QStringLiteral("scheme"))));
        line.insert(QStringLiteral("discount_percent"), numberOf(item.value(QStringLiteral("discount_percent"))));
        line.insert(QStringLiteral("invoice_no"), invoiceNo);
        line.insert(QStringLiteral("merchant_name"), merchant);
        line.insert(QStringLiteral("purchase_date"), date);
        p.purchaseLines.append(line);
        ids.append(purchaseId);
    }
    return ids;
}

bool hasItems(const DemoRequest &r)
{
    return !r.body.value(QStringLiteral("items")).toArray().isEmpty();
}

DemoReply quickAdd(DemoPharmacy &p, const DemoRequest &r)
{
    if (!hasItems(r))
        return DemoReply::refused(QStringLiteral("No items to add"));
    const QJsonArray ids = addLines(p, r);
    return DemoReply::success({{QStringLiteral("imported"), ids.size()},
                               {QStringLiteral("purchase_ids"), ids},
                               {QStringLiteral("message"), QStringLiteral("%1 items added to stock").arg(ids.size())}});
}

DemoReply updatePurchaseBill(DemoPharmacy &p, const DemoRequest &r)
{
    if (!hasItems(r))
        return DemoReply::refused(QStringLiteral("No items to save"));
    QSet<int> orig;
    for (const QJsonValue &v : r.body.value(QStringLiteral("orig_purchase_ids")).toArray())
        orig.insert(intOf(v));
    // The old lines go, and with them what they brought into stock.
    for (qsizetype i = p.purchaseLines.size() - 1; i >= 0; --i) {
        const QJsonObject &line = p.purchaseLines[i];
        if (!orig.contains(line.value(QStringLiteral("purchase_id")).toInt()))
            continue;
        const int stockId = line.value(kStockId).toInt();
        for (qsizetype k = p.stock.size() - 1; k >= 0; --k) {
            if (p.stock[k].value(kStockId).toInt() == stockId)
                p.stock.removeAt(k);
        }
        p.purchaseLines.removeAt(i);
    }
    const QJsonArray ids = addLines(p, r);
    return DemoReply::success({{QStringLiteral("imported"), ids.size()},
                               {QStringLiteral("purchase_ids"), ids},
                               {QStringLiteral("message"), QStringLiteral("Bill updated")}});
}

DemoReply saveBarcodes(DemoPharmacy &p, const DemoRequest &r)
{
    int saved = 0;
    for (const QJsonValue &v : r.body.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const int purchaseId = intOf(item.value(QStringLiteral("purchase_id")));
        const QString code = textOf(item.value(QStringLiteral("barcode")));
        for (QList<QJsonObject> *list : {&p.stock, &p.purchaseLines}) {
            if (QJsonObject *o = DemoPharmacy::find(*list, QStringLiteral("purchase_id"), purchaseId)) {
                o->insert(QStringLiteral("barcode"), code);
                saved += list == &p.stock ? 1 : 0;
            }
        }
    }
    return DemoReply::success({{QStringLiteral("saved"), saved}});
}

DemoReply updateStock(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, r.integer(kStockId));
    if (!batch)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    static const QSet<QString> ints{kQty, kUpp};
    static const QSet<QString> numbers{QStringLiteral("sales_price"), QStringLiteral("purchase_rate"),
                                       QStringLiteral("gst_percent")};
    for (auto it = r.body.constBegin(); it != r.body.constEnd(); ++it) {
        if (it.key() == QLatin1String("action") || it.key() == kStockId)
            continue;
        if (ints.contains(it.key()))
            batch->insert(it.key(), intOf(it.value()));
        else if (numbers.contains(it.key()))
            batch->insert(it.key(), numberOf(it.value()));
        else
            batch->insert(it.key(), textOf(it.value()));
    }
    if (batch->value(kQty).toInt() < 0)
        batch->insert(kQty, 0);
    return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Stock updated")}});
}

DemoReply adjustStock(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonArray changes = r.body.value(QStringLiteral("changes")).toArray();
    // All or nothing, as one transaction.
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        if (!DemoPharmacy::find(p.stock, kStockId, intOf(c.value(kStockId))))
            return DemoReply::refused(QStringLiteral("Stock item not found"));
        if (intOf(c.value(QStringLiteral("counted_qty"))) < 0)
            return DemoReply::refused(QStringLiteral("Quantity cannot be negative"));
    }
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        DemoPharmacy::find(p.stock, kStockId, intOf(c.value(kStockId)))
            ->insert(kQty, intOf(c.value(QStringLiteral("counted_qty"))));
    }
    return DemoReply::success({{QStringLiteral("adjusted"), changes.size()}});
}

DemoReply mergeBatches(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *keep = DemoPharmacy::find(p.stock, kStockId, r.integer(QStringLiteral("keep_stock_id")));
    if (!keep)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    const int keepId = keep->value(kStockId).toInt();
    QSet<int> merge;
    for (const QJsonValue &v : r.body.value(QStringLiteral("merge_stock_ids")).toArray()) {
        if (intOf(v) != keepId)
            merge.insert(intOf(v));
    }
    int merged = 0;
    for (qsizetype k = p.stock.size() - 1; k >= 0; --k) {
        if (merge.contains(p.stock[k].value(kStockId).toInt())) {
            merged += p.stock[k].value(kQty).toInt();
            p.stock.removeAt(k);
        }
    }
    keep = DemoPharmacy::find(p.stock, kStockId, keepId);
    keep->insert(kQty, keep->value(kQty).toInt() + merged);
    return DemoReply::success({{QStringLiteral("merged_qty"), merged}});
}

DemoReply updatePrice(DemoPharmacy &p, const DemoRequest &r)
{
    const double mrp = r.number(QStringLiteral("mrp"));
    if (mrp <= 0)
        return DemoReply::refused(QStringLiteral("Enter a valid MRP"));
    int updated = 0;
    for (const QJsonValue &v : r.body.value(QStringLiteral("stock_ids")).toArray()) {
        if (QJsonObject *b = DemoPharmacy::find(p.stock, kStockId, intOf(v))) {
            b->insert(QStringLiteral("sales_price"), mrp);
            ++updated;
        }
    }
    return DemoReply::success({{QStringLiteral("updated"), updated}});
}

// Distributors: their bills are the purchase lines saved under their name.

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Account
{
    double purchased = 0;
    double paid = 0;
    double returned = 0;
    int bills = 0;
};

Account accountOf(const DemoPharmacy &p, const QJsonObject &d)
{
    Account a;
    const QString name = d.value(QStringLiteral("name")).toString();
    const int id = d.value(QStringLiteral("distributor_id")).toInt();
    QSet<QString> bills;
    for (const QJsonObject &line : p.purchaseLines) {
        if (sameName(line.value(QStringLiteral("merchant_name")).toString(), name)) {
            a.purchased += DemoMoney::lineTotal(line);
            bills.insert(line.value(QStringLiteral("invoice_no")).toString());
        }
    }
    for (const QJsonObject &pay : p.payments) {
        if (pay.value(QStringLiteral("distributor_id")).toInt() == id)
            a.paid += pay.value(QStringLiteral("amount")).toDouble();
    }
    for (const QJsonObject &ret : p.returns) {
        if (sameName(ret.value(QStringLiteral("distributor_name")).toString(), name))
            a.returned += ret.value(QStringLiteral("amount")).toDouble();
    }
    a.bills = int(bills.size());
    a.purchased = _r2(a.purchased);
    a.paid = _r2(a.paid);
    a.returned = _r2(a.returned);
    return a;
}

QJsonObject *distributorOf(DemoPharmacy &p, const DemoRequest &r)
{
    return DemoPharmacy::find(p.distributors, QStringLiteral("distributor_id"), r.integer(QStringLiteral("distributor_id")));
}

DemoReply distributors(DemoPharmacy &p, const DemoRequest &r)
{
    const QString action = r.action();
    if (action == QLatin1String("list")) {
        QJsonArray list;
        for (const QJsonObject &d : std::as_const(p.distributors)) {
            const Account a = accountOf(p, d);
            QJsonObject row = d;
            row.insert(QStringLiteral("purchased"), a.purchased);
            row.insert(QStringLiteral("paid"), a.paid);
            row.insert(QStringLiteral("returned"), a.returned);
            row.insert(QStringLiteral("due"), _r2(a.purchased - a.paid - a.returned));
            row.insert(QStringLiteral("bills"), a.bills);
            list.append(row);
        }
        return DemoReply::success({{QStringLiteral("distributors"), list}});
    }
    if (action == QLatin1String("ensure") || action == QLatin1String("add")) {
        const QString name = r.text(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            return DemoReply::refused(QStringLiteral("Distributor name is required"));
        for (const QJsonObject &d : std::as_const(p.distributors)) {
            if (sameName(d.value(QStringLiteral("name")).toString(), name)) {
                if (action == QLatin1String("add"))
                    return DemoReply::refused(QStringLiteral("A distributor with this name already exists"));
                return DemoReply::success({{QStringLiteral("distributor_id"), d.value(QStringLiteral("distributor_id"))},
                                           {QStringLiteral("name"), d.value(QStringLiteral("name"))}});
            }
        }
        const int id = p.nextDistributorId++;
        p.distributors.append(QJsonObject{{QStringLiteral("distributor_id"), id},
                                          {QStringLiteral("name"), name},
                                          {QStringLiteral("phone"), r.text(QStringLiteral("phone"))},
                                          {QStringLiteral("address"), r.text(QStringLiteral("address"))}});
        return DemoReply::success({{QStringLiteral("distributor_id"), id}, {QStringLiteral("name"), name}});
    }
    QJsonObject *d = distributorOf(p, r);
    if (!d)
        return DemoReply::refused(QStringLiteral("Distributor not found"));
    if (action == QLatin1String("update")) {
        const QString oldName = d->value(QStringLiteral("name")).toString();
        const QString name = r.text(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            return DemoReply::refused(QStringLiteral("Distributor name is required"));
        d->insert(QStringLiteral("name"), name);
        d->insert(QStringLiteral("phone"), r.text(QStringLiteral("phone")));
        d->insert(QStringLiteral("address"), r.text(QStringLiteral("address")));
        // The bills follow the renamed distributor.
        for (QJsonObject &line : p.purchaseLines) {
            if (sameName(line.value(QStringLiteral("merchant_name")).toString(), oldName))
                line.insert(QStringLiteral("merchant_name"), name);
        }
        for (QJsonObject &ret : p.returns) {
            if (sameName(ret.value(QStringLiteral("distributor_name")).toString(), oldName))
                ret.insert(QStringLiteral("distributor_name"), name);
        }
        return DemoReply::success();
    }
    if (action == QLatin1String("delete")) {
        if (accountOf(p, *d).bills > 0)
            return DemoReply::refused(QStringLiteral("This distributor has purchase bills and cannot be deleted"));
        p.distributors.removeIf([id = d->value(QStringLiteral("distributor_id")).toInt()](const QJsonObject &o) {
            return o.value(QStringLiteral("distributor_id")).toInt() == id;
        });
        return DemoReply::success();
    }
    if (action == QLatin1String("pay")) {
        const double amount = r.number(QStringLiteral("amount"));
        if (amount <= 0)
            return DemoReply::refused(QStringLiteral("Enter a valid amount"));
        p.payments.append(QJsonObject{
            {QStringLiteral("payment_id"), p.nextPaymentId++},
            {QStringLiteral("distributor_id"), d->value(QStringLiteral("distributor_id"))},
            {QStringLiteral("pay_date"), r.has(QStringLiteral("pay_date")) ? r.text(QStringLiteral("pay_date"))
                                                                            : r.today().toString(Qt::ISODate)},
            {QStringLiteral("method"), r.text(QStringLiteral("method"))},
            {QStringLiteral("note"), r.text(QStringLiteral("note"))},
            {QStringLiteral("amount"), _r2(amount)},
        });
        return DemoReply::success();
    }
    const QString name = d->value(QStringLiteral("name")).toString();
    if (action == QLatin1String("purchases")) {
        QMap<QString, QJsonObject> bills;
        for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
            if (!sameName(line.value(QStringLiteral("merchant_name")).toString(), name))
                continue;
            QJsonObject &bill = bills[line.value(QStringLiteral("purchase_date")).toString() + u'|'
                                      + line.value(QStringLiteral("invoice_no")).toString()];
            if (bill.isEmpty())
                bill = {{QStringLiteral("invoice_no"), line.value(QStringLiteral("invoice_no"))},
                        {QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date"))},
                        {QStringLiteral("total"), 0.0},
                        {QStringLiteral("items"), QJsonArray()}};
            bill.insert(QStringLiteral("total"),
                        _r2(bill.value(QStringLiteral("total")).toDouble() + DemoMoney::lineTotal(line)));
            QJsonArray items = bill.value(QStringLiteral("items")).toArray();
            items.append(QJsonObject{{QStringLiteral("item_name"), line.value(QStringLiteral("item_name"))},
                                     {QStringLiteral("quantity"), line.value(QStringLiteral("quantity"))},
                                     {QStringLiteral("purchase_rate"), line.value(QStringLiteral("purchase_rate"))}});
            bill.insert(QStringLiteral("items"), items);
        }
        QJsonArray list;
        for (auto it = bills.cend(); it != bills.cbegin();)
            list.append(*--it);
        return DemoReply::success({{QStringLiteral("bills"), list}});
    }
    if (action == QLatin1String("ledger")) {
        const Account a = accountOf(p, *d);
        QJsonArray purchases;
        for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
            if (sameName(line.value(QStringLiteral("merchant_name")).toString(), name))
                purchases.append(QJsonObject{{QStringLiteral("item_name"), line.value(QStringLiteral("item_name"))},
                                             {QStringLiteral("invoice_no"), line.value(QStringLiteral("invoice_no"))},
                                             {QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date"))},
                                             {QStringLiteral("quantity"), line.value(QStringLiteral("quantity"))},
                                             {QStringLiteral("purchase_rate"), line.value(QStringLiteral("purchase_rate"))},
                                             {QStringLiteral("amount"), DemoMoney::lineTotal(line)}});
        }
        QJsonArray payments;
        for (const QJsonObject &pay : std::as_const(p.payments)) {
            if (pay.value(QStringLiteral("distributor_id")) == d->value(QStringLiteral("distributor_id")))
                payments.append(pay);
        }
        QJsonArray returns;
        for (const QJsonObject &ret : std::as_const(p.returns)) {
            if (sameName(ret.value(QStringLiteral("distributor_name")).toString(), name))
                returns.append(ret);
        }
        return DemoReply::success(
            {{QStringLiteral("distributor"), *d},
             {QStringLiteral("totals"),
              QJsonObject{{QStringLiteral("purchased"), a.purchased},
                          {QStringLiteral("paid"), a.paid},
                          {QStringLiteral("returned"), a.returned},
                          {QStringLiteral("due"), _r2(a.purchased - a.paid - a.returned)}}},
             {QStringLiteral("purchases"), purchases},
             {QStringLiteral("payments"), payments},
             {QStringLiteral("returns"), returns}});
    }
    return DemoReply::unknown(QStringLiteral("/distributors.php action ") + action);
}

DemoReply returns(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.action() == QLatin1String("list")) {
        QList<QJsonObject> list = p.returns;
        std::reverse(list.begin(), list.end());
        return DemoReply::success({{QStringLiteral("returns"), DemoJson::arrayOf(list)}});
    }
    if (r.action() != QLatin1String("create"))
        return DemoReply::unknown(QStringLiteral("/purchase_returns.php action ") + r.action());
    QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, r.integer(kStockId));
    if (!batch)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    const int qty = r.integer(QStringLiteral("qty"));
    const int have = batch->value(kQty).toInt();
    if (qty <= 0 || qty > have)
        return DemoReply::refused(QStringLiteral("Only %1 in stock").arg(have));
    const QJsonObject *line = DemoPharmacy::find(p.purchaseLines, kStockId, batch->value(kStockId).toInt());
    const double rate = _r2(batch->value(QStringLiteral("purchase_rate")).toDouble() / uppOf(*batch));
    const double amount = _r2(qty * rate);
    batch->insert(kQty, have - qty);
    const int id = p.nextReturnId++;
    p.returns.append(QJsonObject{
        {QStringLiteral("return_id"), id},
        {kStockId, batch->value(kStockId)},
        {QStringLiteral("distributor_name"), line ? line->value(QStringLiteral("merchant_name")) : QJsonValue()},
        {QStringLiteral("item_name"), batch->value(QStringLiteral("item_name"))},
        {QStringLiteral("batch_number"), batch->value(QStringLiteral("batch_number"))},
        {QStringLiteral("qty"), qty},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("reason"), r.text(QStringLiteral("reason"))},
        {QStringLiteral("return_date"), r.has(QStringLiteral("return_date")) ? r.text(QStringLiteral("return_date"))
                                                                             : r.today().toString(Qt::ISODate)},
    });
    return DemoReply::success({{QStringLiteral("return_id"), id}, {QStringLiteral("amount"), amount}});
}

} // namespace

QJsonObject DemoInventoryApi::stockRow(const QJsonObject &batch)
{
    QJsonObject row = batch;
    row.remove(QStringLiteral("generic_name"));
    return row;
}

std::optional<DemoReply> DemoInventoryApi::answer(DemoPharmacy &p, const DemoRequest &r)
{
    const QString action = r.action();
    if (r.path == QLatin1String("/bulk_inventory.php")) {
        if (action == QLatin1String("stock_list"))
            return stockList(p, r);
        if (action == QLatin1String("purchase_bills"))
            return purchaseBills(p, r);
        if (action == QLatin1String("purchase_bill_items"))
            return purchaseBillItems(p, r);
        if (action == QLatin1String("barcode_labels"))
            return barcodeLabels(p, r);
        if (action == QLatin1String("barcode_lookup"))
            return barcodeLookup(p, r);
        if (action == QLatin1String("autocomplete"))
            return autocomplete(p, r);
        if (action == QLatin1String("quick_add"))
            return quickAdd(p, r);
        if (action == QLatin1String("update_purchase_bill"))
            return updatePurchaseBill(p, r);
        if (action == QLatin1String("save_barcode"))
            return saveBarcodes(p, r);
        return DemoReply::unknown(r.path + QStringLiteral(" action ") + action);
    }
    if (r.path == QLatin1String("/stock_actions.php")) {
        if (action == QLatin1String("update_stock"))
            return updateStock(p, r);
        if (action == QLatin1String("adjust_stock"))
            return adjustStock(p, r);
        if (action == QLatin1String("merge_batches"))
            return mergeBatches(p, r);
        if (action == QLatin1String("update_price"))
            return updatePrice(p, r);
        return DemoReply::unknown(r.path + QStringLiteral(" action ") + action);
    }
    if (r.path == QLatin1String("/distributors.php"))
        return distributors(p, r);
    if (r.path == QLatin1String("/purchase_returns.php"))
        return returns(p, r);
    if (r.path == QLatin1String("/mobile_link.php"))
        return DemoReply::refused(QStringLiteral("The phone link is not available in the demo"));
    return std::nullopt;
}
