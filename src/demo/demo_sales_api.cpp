/*
 * Answers the sales and sales report endpoints from the demo pharmacy held in memory. answer()
 * picks a handler by path and then by action. create() and cancel() change the stock, the bills
 * and the number counters; the other handlers just read them. Bills sit in p.invoices in the order
 * they were made, with their item lines apart in p.invoiceItems under the same invoice id. A
 * cancelled bill stays in the list, so code that adds up money has to skip it.
 */
#include "demo_sales_api.h"

#include "demo_json.h"
#include "demo_money.h"
#include "demo_pharmacy.h"
#include "demo_request.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

using DemoJson::contains;
using DemoJson::dayOf;
using DemoJson::intOf;
using DemoJson::numberOf;
using DemoJson::textOf;

namespace {

// cancel() writes this key and value and the totals test them, so both sides must keep the same
// spelling.
const QString kInvoiceStatus = QStringLiteral("status");
const QString kCancelled = QStringLiteral("cancelled");
const QString kBatchQty = QStringLiteral("current_quantity");

bool isCancelledInvoice(const QJsonObject &invoice)
{
    return invoice.value(kInvoiceStatus).toString() == kCancelled;
}

// Filters are joined by "and": a bill passes unless a filter that was sent rejects it.
bool matches(const QJsonObject &inv, const DemoRequest &r)
{
    // Days are compared as text, which follows the calendar as long as both sides are written
    // yyyy-MM-dd. Both ends of the range are included.
    const QString day = dayOf(inv.value(QStringLiteral("sale_date")));
    if (r.has(QStringLiteral("date_from")) && day < r.text(QStringLiteral("date_from")))
        return false;
    if (r.has(QStringLiteral("date_to")) && day > r.text(QStringLiteral("date_to")))
        return false;
    // One search text is tried on the invoice number, the name and the phone, and a hit in one of
    // them is enough. A search of blanks counts as no search.
    const QString search = r.text(QStringLiteral("search")).trimmed();
    if (!search.isEmpty() && !contains(inv.value(QStringLiteral("invoice_no")).toString(), search)
        && !contains(inv.value(QStringLiteral("customer_name")).toString(), search)
        && !contains(inv.value(QStringLiteral("customer_phone")).toString(), search))
        return false;
    if (r.has(QStringLiteral("payment_method"))
        && inv.value(QStringLiteral("payment_method")).toString() != r.text(QStringLiteral("payment_method")))
        return false;
    if (r.has(kInvoiceStatus) && inv.value(kInvoiceStatus).toString() != r.text(kInvoiceStatus))
        return false;
    if (r.has(QStringLiteral("customer"))
        && !contains(inv.value(QStringLiteral("customer_name")).toString(), r.text(QStringLiteral("customer"))))
        return false;
    if (r.has(QStringLiteral("sold_by")) && inv.value(QStringLiteral("sold_by")).toString() != r.text(QStringLiteral("sold_by")))
        return false;
    // A limit of zero or less is ignored, so a max_total of 0 doesn't hide the bills that have a
    // total.
    const double total = inv.value(QStringLiteral("grand_total")).toDouble();
    if (r.number(QStringLiteral("min_total")) > 0 && total < r.number(QStringLiteral("min_total")))
        return false;
    if (r.number(QStringLiteral("max_total")) > 0 && total > r.number(QStringLiteral("max_total")))
        return false;
    if (r.value(QStringLiteral("due_only")).toBool() && inv.value(QStringLiteral("due_amount")).toDouble() <= 0)
        return false;
    return true;
}

/// The matching bills, newest first.
QList<QJsonObject> filtered(const DemoPharmacy &p, const DemoRequest &r)
{
    QList<QJsonObject> out;
    // create() appends, so walking backwards gives the newest bill first without a sort.
    for (auto it = p.invoices.crbegin(); it != p.invoices.crend(); ++it) {
        if (matches(*it, r))
            out.append(*it);
    }
    return out;
}

// Counts tabs, not lines: two lines of 10 and 5 tabs give 15. An invoice id with no stored lines
// gives 0.
int itemsSold(const DemoPharmacy &p, const QJsonObject &inv)
{
    int n = 0;
    for (const QJsonObject &item : p.invoiceItems.value(inv.value(QStringLiteral("invoice_id")).toInt()))
        n += item.value(QStringLiteral("qty_tabs")).toInt();
    return n;
}

// Takes the bills already chosen by the caller, so the list's summary and the sales report count
// in the same way.
QJsonObject summaryOf(const DemoPharmacy &p, const QList<QJsonObject> &bills)
{
    int count = 0;
    int items = 0;
    double revenue = 0, gst = 0, discount = 0, collected = 0, due = 0;
    for (const QJsonObject &inv : bills) {
        // A cancelled bill has its stock back on the shelf, so neither its money nor its items
        // count as sold.
        if (isCancelledInvoice(inv))
            continue;
        ++count;
        revenue += inv.value(QStringLiteral("grand_total")).toDouble();
        gst += inv.value(QStringLiteral("gst_amount")).toDouble();
        discount += inv.value(QStringLiteral("discount")).toDouble();
        collected += inv.value(QStringLiteral("paid_amount")).toDouble();
        due += inv.value(QStringLiteral("due_amount")).toDouble();
        items += itemsSold(p, inv);
    }
    // Sums are rounded here, once, rather than at each addition. Collected is held to the revenue:
    // 120 paid against bills of 100 shows as 100.
    return {{QStringLiteral("bills"), count},
            {QStringLiteral("revenue"), _r2(revenue)},
            {QStringLiteral("gst"), _r2(gst)},
            {QStringLiteral("discount"), _r2(discount)},
            {QStringLiteral("collected"), _r2(std::min(collected, revenue))},
            {QStringLiteral("due"), _r2(due)},
            {QStringLiteral("items_sold"), items}};
}

// The rows come in the fixed order of the array below, whatever the order of the bills. A bill
// with another payment method gets no row, so these revenues can add up to less than the
// summary's.
QJsonArray byPayment(const QList<QJsonObject> &bills)
{
    const QString methods[] = {QStringLiteral("cash"), QStringLiteral("upi"), QStringLiteral("card"),
                               QStringLiteral("credit")};
    QJsonArray out;
    for (const QString &m : methods) {
        int count = 0;
        double revenue = 0;
        for (const QJsonObject &inv : bills) {
            if (!isCancelledInvoice(inv) && inv.value(QStringLiteral("payment_method")).toString() == m) {
                ++count;
                revenue += inv.value(QStringLiteral("grand_total")).toDouble();
            }
        }
        // A method without a live bill is left out instead of being shown with zeros.
        if (count > 0)
            out.append(QJsonObject{{QStringLiteral("method"), m}, {QStringLiteral("bills"), count},
                                   {QStringLiteral("revenue"), _r2(revenue)}});
    }
    return out;
}

// Works in two passes over the items: the first can refuse but changes nothing, the second takes
// the stock and builds the lines. A new check that can refuse belongs in the first pass, or a
// refused bill would leave the stock reduced.
DemoReply create(DemoPharmacy &p, const DemoRequest &r)
{
    // DemoRequest::from() fills the body for a POST alone, so a GET with this action ends at the
    // refusal below.
    const QJsonArray items = r.body.value(QStringLiteral("items")).toArray();
    if (items.isEmpty())
        return DemoReply::refused(QStringLiteral("Add at least one item"));
    // Checked in full before anything is taken: a refused bill changes no stock.
    QHash<int, int> wanted;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        const int stockId = intOf(item.value(QStringLiteral("stock_id")));
        const QJsonObject *batch = DemoPharmacy::find(p.stock, QStringLiteral("stock_id"), stockId);
        if (!batch)
            return DemoReply::refused(QStringLiteral("Stock item not found"));
        const int tabs = intOf(item.value(QStringLiteral("qty_tabs")));
        if (tabs <= 0)
            return DemoReply::refused(QStringLiteral("Quantity must be at least 1"));
        if (numberOf(item.value(QStringLiteral("mrp"))) < 0 || numberOf(item.value(QStringLiteral("gst_percent"))) < 0)
            return DemoReply::refused(QStringLiteral("Prices cannot be negative"));
        // Added up per batch, because several lines may draw on the same one. With 10 left and two
        // lines of 6, the first passes at 6 and the second is refused at 12; checked line by line,
        // both would pass.
        wanted[stockId] += tabs;
        if (wanted[stockId] > batch->value(kBatchQty).toInt())
            return DemoReply::refused(QStringLiteral("Only %1 left of %2")
                                          .arg(batch->value(kBatchQty).toInt())
                                          .arg(batch->value(QStringLiteral("item_name")).toString()));
    }
    QList<SaleLine> lines;
    QList<QJsonObject> stored;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        // Not tested for null: the first pass found each of these ids, and the stock list hasn't
        // changed since.
        QJsonObject *batch = DemoPharmacy::find(p.stock, QStringLiteral("stock_id"), intOf(item.value(QStringLiteral("stock_id"))));
        const int tabs = intOf(item.value(QStringLiteral("qty_tabs")));
        const double perTab = numberOf(item.value(QStringLiteral("mrp")));
        const double gst = numberOf(item.value(QStringLiteral("gst_percent")));
        // Lines that share a batch each start from what the one before left: 10 less 6 is 4, less
        // 3 is 1.
        batch->insert(kBatchQty, batch->value(kBatchQty).toInt() - tabs);
        lines.append({gst, perTab, tabs});
        // The name, batch number and expiry are copied from the batch, so the bill still shows
        // them if the batch goes away. Price and GST percent are those sent with the request.
        // cancel() relies on stock_id and qty_tabs to put the stock back.
        stored.append(QJsonObject{
            {QStringLiteral("stock_id"), batch->value(QStringLiteral("stock_id"))},
            {QStringLiteral("item_name"), batch->value(QStringLiteral("item_name"))},
            {QStringLiteral("batch_number"), batch->value(QStringLiteral("batch_number"))},
            {QStringLiteral("expiry_date"), batch->value(QStringLiteral("expiry_date"))},
            {QStringLiteral("qty_tabs"), tabs},
            {QStringLiteral("units_per_pack"), std::max(1, intOf(item.value(QStringLiteral("units_per_pack"))))},
            {QStringLiteral("unit"), textOf(item.value(QStringLiteral("unit")))},
            {QStringLiteral("display_qty"), intOf(item.value(QStringLiteral("display_qty")))},
            {QStringLiteral("mrp"), perTab},
            {QStringLiteral("gst_percent"), gst},
            {QStringLiteral("line_total"), _r2(tabs * perTab)},
        });
    }
    // A negative discount or payment is taken as zero.
    const double discount = _r2(std::max(0.0, r.number(QStringLiteral("discount"))));
    const double paidAsked = _r2(std::max(0.0, r.number(QStringLiteral("paid_amount"))));
    const SaleTotals t = saleTotals(lines, discount, paidAsked);
    // What is stored as paid stops at the bill's total: 500 handed over for a bill of 430 is kept
    // as 430.
    const double paid = _r2(std::min(paidAsked, t.total));
    // The two counters step differently. nextInvoiceId holds the next free id, so it is used and
    // then raised; invoiceSequence holds the last number given, so it is raised first. At 7 and
    // 41, this bill gets id 7 and sequence 42.
    const int id = p.nextInvoiceId++;
    const QString number = DemoPharmacy::invoiceNumber(++p.invoiceSequence);
    const QString name = r.text(QStringLiteral("customer_name")).trimmed();
    // A default QJsonValue is null, so a bill without a patient stores null rather than 0.
    QJsonValue patientId;
    if (r.integer(QStringLiteral("patient_id")) > 0)
        patientId = r.integer(QStringLiteral("patient_id"));
    // Must go at the end of the list, since the readers that want the newest first walk it
    // backwards. The items member is the number of lines; the lines themselves are stored below.
    p.invoices.append(QJsonObject{
        {QStringLiteral("invoice_id"), id},
        {QStringLiteral("invoice_no"), number},
        {QStringLiteral("sale_date"), r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("customer_name"), name.isEmpty() ? QStringLiteral("Walk-in") : name},
        {QStringLiteral("customer_phone"), r.text(QStringLiteral("customer_phone"))},
        {QStringLiteral("patient_id"), patientId},
        {QStringLiteral("subtotal"), t.subtotal},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("gst_amount"), t.gst},
        {QStringLiteral("grand_total"), t.total},
        {QStringLiteral("paid_amount"), paid},
        {QStringLiteral("due_amount"), t.due},
        {QStringLiteral("payment_method"), r.has(QStringLiteral("payment_method")) ? r.text(QStringLiteral("payment_method"))
                                                                                  : QStringLiteral("cash")},
        {kInvoiceStatus, QStringLiteral("completed")},
        {QStringLiteral("items"), int(stored.size())},
        {QStringLiteral("sold_by"), QStringLiteral("Counter 1")},
    });
    // Filed under the invoice id, where the detail view, cancel() and the reports look them up.
    p.invoiceItems.insert(id, stored);
    return DemoReply::success({{QStringLiteral("invoice_id"), id}, {QStringLiteral("invoice_no"), number},
                               {QStringLiteral("grand_total"), t.total},
                               {QStringLiteral("message"), QStringLiteral("Sale saved")}});
}

// Marks the bill and gives its tabs back to the batches they came from. The bill and its lines
// stay stored, so it can still be listed and opened.
DemoReply cancel(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *inv = DemoPharmacy::find(p.invoices, QStringLiteral("invoice_id"), r.integer(QStringLiteral("invoice_id")));
    if (!inv)
        return DemoReply::refused(QStringLiteral("Bill not found"));
    // Without this stop, a second cancel would add the same tabs to the stock again.
    if (isCancelledInvoice(*inv))
        return DemoReply::refused(QStringLiteral("Bill is already cancelled"));
    inv->insert(kInvoiceStatus, kCancelled);
    bool allBack = true;
    for (const QJsonObject &item : p.invoiceItems.value(inv->value(QStringLiteral("invoice_id")).toInt())) {
        QJsonObject *batch = DemoPharmacy::find(p.stock, QStringLiteral("stock_id"), item.value(QStringLiteral("stock_id")).toInt());
        // A missing batch doesn't end the loop: the remaining lines are still restored, and the
        // answer carries a warning beside its success.
        if (!batch) {
            allBack = false;
            continue;
        }
        batch->insert(kBatchQty, batch->value(kBatchQty).toInt() + item.value(QStringLiteral("qty_tabs")).toInt());
    }
    QJsonObject answer{{QStringLiteral("message"), QStringLiteral("Bill cancelled and stock restored")}};
    if (!allBack)
        answer.insert(QStringLiteral("warning"),
                      QStringLiteral("Bill cancelled; some batches no longer exist, so their stock was not restored"));
    return DemoReply::success(answer);
}

DemoReply sales(DemoPharmacy &p, const DemoRequest &r)
{
    const QString action = r.action();
    // A preview that reserves nothing: the sequence is raised in create(), so asking twice gives
    // the same number.
    if (action == QLatin1String("next_invoice_no"))
        return DemoReply::success({{QStringLiteral("invoice_no"), DemoPharmacy::invoiceNumber(p.invoiceSequence + 1)}});
    if (action == QLatin1String("customers")) {
        // Customers are drawn from the bills and told apart by name and phone together, so one
        // name with two phones gives two entries. Cancelled bills count here too.
        QMap<QString, QJsonObject> byKey;
        for (const QJsonObject &inv : std::as_const(p.invoices)) {
            const QString name = inv.value(QStringLiteral("customer_name")).toString();
            // create() stores this name when none was given, so it stands for no particular
            // customer.
            if (name == QLatin1String("Walk-in") || name.isEmpty())
                continue;
            const QString phone = inv.value(QStringLiteral("customer_phone")).toString();
            // A new key starts as an empty object, whose missing bill count reads as 0.
            QJsonObject &c = byKey[name + u'|' + phone];
            c.insert(QStringLiteral("name"), name);
            c.insert(QStringLiteral("phone"), phone);
            c.insert(QStringLiteral("bills"), c.value(QStringLiteral("bills")).toInt() + 1);
        }
        QList<QJsonObject> list = byKey.values();
        // The map hands its values over in key order and the sort is stable, so customers with
        // equally many bills stay ordered by name.
        std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("bills")).toInt() > b.value(QStringLiteral("bills")).toInt();
        });
        const int limit = r.integer(QStringLiteral("limit"));
        // The cut comes after the sort, so it keeps those with the most bills. A limit of 0 leaves
        // the list whole.
        if (limit > 0 && list.size() > limit)
            list = list.mid(0, limit);
        return DemoReply::success({{QStringLiteral("customers"), DemoJson::arrayOf(list)}});
    }
    if (action == QLatin1String("create"))
        return create(p, r);
    if (action == QLatin1String("detail")) {
        const QJsonObject *inv = DemoPharmacy::find(p.invoices, QStringLiteral("invoice_id"), r.integer(QStringLiteral("invoice_id")));
        if (!inv)
            return DemoReply::refused(QStringLiteral("Bill not found"));
        return DemoReply::success({{QStringLiteral("invoice"), *inv},
                                   {QStringLiteral("items"), DemoJson::arrayOf(p.invoiceItems.value(inv->value(QStringLiteral("invoice_id")).toInt()))}});
    }
    if (action == QLatin1String("list")) {
        // total_count is taken before paging, so a view can tell how many pages there are. With
        // 120 matches, offset 100 and limit 50, the answer holds 20 bills and a count of 120.
        const QList<QJsonObject> all = filtered(p, r);
        const int offset = std::max(0, r.integer(QStringLiteral("offset")));
        const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 50;
        return DemoReply::success({{QStringLiteral("invoices"), DemoJson::arrayOf(all.mid(offset, limit))},
                                   {QStringLiteral("total_count"), int(all.size())}});
    }
    // Same filters as the list, but without paging.
    if (action == QLatin1String("export"))
        return DemoReply::success({{QStringLiteral("invoices"), DemoJson::arrayOf(filtered(p, r))}});
    if (action == QLatin1String("summary")) {
        const QList<QJsonObject> all = filtered(p, r);
        QJsonObject answer = summaryOf(p, all);
        // Counted separately because summaryOf() skips these bills. With the status filter set to
        // cancelled, bills is 0 and this holds the number of matches.
        answer.insert(QStringLiteral("cancelled"),
                      int(std::count_if(all.cbegin(), all.cend(), [](const QJsonObject &i) { return isCancelledInvoice(i); })));
        answer.insert(QStringLiteral("by_payment"), byPayment(all));
        answer.insert(QStringLiteral("sold_by_options"), QJsonArray{QStringLiteral("Counter 1"), QStringLiteral("Counter 2")});
        return DemoReply::success(answer);
    }
    if (action == QLatin1String("cancel"))
        return cancel(p, r);
    return DemoReply::unknown(QStringLiteral("/sales.php action ") + action);
}

// Gathers the bills of the date range once and derives each section from that one list, so the
// sections agree on which bills they cover.
DemoReply salesReport(DemoPharmacy &p, const DemoRequest &r)
{
    QList<QJsonObject> bills;
    for (const QJsonObject &inv : std::as_const(p.invoices)) {
        const QString day = dayOf(inv.value(QStringLiteral("sale_date")));
        // Text comparison again, with both end days included; both dates are needed in the form
        // yyyy-MM-dd.
        if (day >= r.text(QStringLiteral("date_from")) && day <= r.text(QStringLiteral("date_to")))
            bills.append(inv);
    }
    // Keyed by day, so the rows come out in date order. A day without a live bill has no row.
    QMap<QString, QJsonObject> daily;
    // Running totals for one medicine over the whole range.
    struct Top
    {
        int qty = 0;
        double revenue = 0;
    };
    QHash<QString, Top> top;
    for (const QJsonObject &inv : std::as_const(bills)) {
        if (isCancelledInvoice(inv))
            continue;
        QJsonObject &d = daily[dayOf(inv.value(QStringLiteral("sale_date")))];
        d.insert(QStringLiteral("date"), dayOf(inv.value(QStringLiteral("sale_date"))));
        d.insert(QStringLiteral("bills"), d.value(QStringLiteral("bills")).toInt() + 1);
        d.insert(QStringLiteral("revenue"),
                 _r2(d.value(QStringLiteral("revenue")).toDouble() + inv.value(QStringLiteral("grand_total")).toDouble()));
        d.insert(QStringLiteral("due"),
                 _r2(d.value(QStringLiteral("due")).toDouble() + inv.value(QStringLiteral("due_amount")).toDouble()));
        for (const QJsonObject &item : p.invoiceItems.value(inv.value(QStringLiteral("invoice_id")).toInt())) {
            // Grouped by item name, so different batches of one medicine share an entry. The
            // revenue adds line totals, which are quantity times price and leave out the discount
            // given on the bill.
            Top &t = top[item.value(QStringLiteral("item_name")).toString()];
            t.qty += item.value(QStringLiteral("qty_tabs")).toInt();
            t.revenue += item.value(QStringLiteral("line_total")).toDouble();
        }
    }
    QList<std::pair<QString, Top>> ranked;
    for (auto it = top.cbegin(); it != top.cend(); ++it)
        ranked.append({it.key(), it.value()});
    // The hash has no fixed order, so equal revenues are settled by name. Names are unique here,
    // which makes the ranking the same on each run.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.second.revenue != b.second.revenue ? a.second.revenue > b.second.revenue : a.first < b.first;
    });
    QJsonArray topMedicines;
    for (qsizetype i = 0; i < std::min<qsizetype>(10, ranked.size()); ++i)
        topMedicines.append(QJsonObject{{QStringLiteral("item_name"), ranked[i].first},
                                        {QStringLiteral("qty_sold"), ranked[i].second.qty},
                                        {QStringLiteral("revenue"), _r2(ranked[i].second.revenue)}});
    QJsonArray invoices;
    // Walks backwards, so when there are more than 500 bills it is the oldest that drop out.
    // Cancelled bills are listed too, with their status in the row.
    for (auto it = bills.crbegin(); it != bills.crend() && invoices.size() < 500; ++it) {
        QJsonObject row;
        for (const char *key : {"invoice_no", "sale_date", "customer_name", "payment_method", "grand_total",
                                "paid_amount", "due_amount", "status"})
            row.insert(QLatin1String(key), it->value(QLatin1String(key)));
        invoices.append(row);
    }
    // invoice_count covers the full range, cancelled bills included, so it can exceed the
    // summary's bills. For 620 bills there are 500 rows, a count of 620 and invoices_capped set to
    // true.
    return DemoReply::success({{QStringLiteral("date_from"), r.text(QStringLiteral("date_from"))},
                               {QStringLiteral("date_to"), r.text(QStringLiteral("date_to"))},
                               {QStringLiteral("summary"), summaryOf(p, bills)},
                               {QStringLiteral("by_payment"), byPayment(bills)},
                               {QStringLiteral("daily"), DemoJson::arrayOf(daily.values())},
                               {QStringLiteral("top_medicines"), topMedicines},
                               {QStringLiteral("invoices"), invoices},
                               {QStringLiteral("invoice_count"), int(bills.size())},
                               {QStringLiteral("invoices_capped"), invoices.size() < bills.size()}});
}

// One row shape for the low, expiring and out of stock lists. The batch's current_quantity goes
// out as qty, and a field the batch lacks is left out of the row.
QJsonObject alertRow(const QJsonObject &b)
{
    return {{QStringLiteral("item_name"), b.value(QStringLiteral("item_name"))},
            {QStringLiteral("batch_number"), b.value(QStringLiteral("batch_number"))},
            {QStringLiteral("expiry_date"), b.value(QStringLiteral("expiry_date"))},
            {QStringLiteral("qty"), b.value(kBatchQty)},
            {QStringLiteral("units_per_pack"), b.value(QStringLiteral("units_per_pack"))},
            {QStringLiteral("sales_price"), b.value(QStringLiteral("sales_price"))},
            {QStringLiteral("manufacturer"), b.value(QStringLiteral("manufacturer"))}};
}

// Goes through the stock once, batch by batch, filling the counts, the alert lists and the
// category sums together, then sorts and trims.
DemoReply inventoryReport(DemoPharmacy &p, const DemoRequest &r)
{
    const QDate today = r.today();
    int skus = 0, totalQty = 0, low = 0, out = 0, expiring = 0;
    double stockValue = 0, retailValue = 0;
    QMap<QString, QJsonObject> categories;
    QList<QJsonObject> lowRows, expiringRows, outRows;
    QList<std::pair<double, QJsonObject>> values;
    for (const QJsonObject &b : std::as_const(p.stock)) {
        const int qty = b.value(kBatchQty).toInt();
        // At least 1, because the values below are divided by it.
        const int upp = std::max(1, b.value(QStringLiteral("units_per_pack")).toInt());
        // Quantities are in tabs and rates are per pack: 45 tabs in packs of 10 at 20 a pack are
        // worth 45 * 20 / 10 = 90.
        const double value = _r2(qty * b.value(QStringLiteral("purchase_rate")).toDouble() / upp);
        // An empty batch goes into the out of stock list and nowhere else: it adds to neither skus
        // nor its category, and it isn't also reported as low or expiring.
        if (qty <= 0) {
            ++out;
            outRows.append(alertRow(b));
            continue;
        }
        ++skus;
        totalQty += qty;
        stockValue += value;
        retailValue += qty * b.value(QStringLiteral("sales_price")).toDouble() / upp;
        // Low means under ten packs: with packs of 10, 99 tabs are low and 100 are not.
        if (qty < 10 * upp) {
            ++low;
            lowRows.append(alertRow(b));
        }
        const QDate e = QDate::fromString(b.value(QStringLiteral("expiry_date")).toString(), Qt::ISODate);
        // The 90th day from today still counts, and there is no lower bound, so batches already
        // past their date are listed as well. A missing or unreadable date is passed over.
        if (e.isValid() && e <= today.addDays(90)) {
            ++expiring;
            expiringRows.append(alertRow(b));
        }
        const QString category = b.value(QStringLiteral("category")).toString();
        // Starts empty for a new category, so the missing sums below read as 0.
        QJsonObject &c = categories[category];
        c.insert(QStringLiteral("category"), category);
        c.insert(QStringLiteral("skus"), c.value(QStringLiteral("skus")).toInt() + 1);
        c.insert(QStringLiteral("qty"), c.value(QStringLiteral("qty")).toInt() + qty);
        c.insert(QStringLiteral("value"), _r2(c.value(QStringLiteral("value")).toDouble() + value));
        // The value is kept beside its row so that the sort needn't read it back out of the JSON.
        values.append({value, QJsonObject{{QStringLiteral("item_name"), b.value(QStringLiteral("item_name"))},
                                          {QStringLiteral("batch_number"), b.value(QStringLiteral("batch_number"))},
                                          {QStringLiteral("qty"), qty},
                                          {QStringLiteral("purchase_rate"), b.value(QStringLiteral("purchase_rate"))},
                                          {QStringLiteral("value"), value}}});
    }
    std::stable_sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // The rows got here with a valid ISO date, so text order puts the earliest expiry first.
    std::stable_sort(expiringRows.begin(), expiringRows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("expiry_date")).toString() < b.value(QStringLiteral("expiry_date")).toString();
    });
    QJsonArray topValue;
    for (qsizetype i = 0; i < std::min<qsizetype>(10, values.size()); ++i)
        topValue.append(values[i].second);
    // Leaves the map in name order, and the stable sort by value keeps that order between equal
    // categories.
    QList<QJsonObject> byCategory = categories.values();
    std::stable_sort(byCategory.begin(), byCategory.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("value")).toDouble() > b.value(QStringLiteral("value")).toDouble();
    });
    // A batch can be both low and expiring, so the alert counts may overlap and shouldn't be added
    // together.
    return DemoReply::success(
        {{QStringLiteral("summary"),
          QJsonObject{{QStringLiteral("skus"), skus},
                      {QStringLiteral("total_qty"), totalQty},
                      {QStringLiteral("stock_value"), _r2(stockValue)},
                      {QStringLiteral("retail_value"), _r2(retailValue)},
                      {QStringLiteral("low_count"), low},
                      {QStringLiteral("out_count"), out},
                      {QStringLiteral("expiring_count"), expiring}}},
         {QStringLiteral("by_category"), DemoJson::arrayOf(byCategory)},
         {QStringLiteral("low_stock"), DemoJson::arrayOf(lowRows)},
         {QStringLiteral("expiring"), DemoJson::arrayOf(expiringRows)},
         {QStringLiteral("out_of_stock"), DemoJson::arrayOf(outRows)},
         {QStringLiteral("top_value"), topValue}});
}

} // namespace

// No value means the path isn't one of these two endpoints, which leaves the caller free to look
// elsewhere. A known path with an unknown action does get a reply, the 404 from
// DemoReply::unknown().
std::optional<DemoReply> DemoSalesApi::answer(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.path == QLatin1String("/sales.php"))
        return sales(p, r);
    if (r.path == QLatin1String("/sales_reports.php")) {
        if (r.action() == QLatin1String("sales"))
            return salesReport(p, r);
        if (r.action() == QLatin1String("inventory"))
            return inventoryReport(p, r);
        return DemoReply::unknown(QStringLiteral("/sales_reports.php action ") + r.action());
    }
    return std::nullopt;
}
