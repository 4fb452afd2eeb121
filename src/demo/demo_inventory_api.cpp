/*
 * Answers the stock, purchase bill, distributor and purchase return requests of the demo's server
 * from the lists held in DemoPharmacy. The entry point at the end picks a handler by path and
 * action; the handler reads the request, refuses it or changes those lists in memory, and builds a
 * DemoReply. A purchase is held twice: as a batch in p.stock, whose quantity moves, and as a line
 * in p.purchaseLines, which holds what was bought, the two tied by stock_id and purchase_id. Bills
 * have no record of their own and are grouped from lines by invoice number and distributor name.
 * Nothing is rolled back, so handlers that touch several records, such as the bill edit, check
 * before they write.
 */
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

namespace
{

// Used both as a member name in the records and as a request parameter, so the two must stay
// spelled alike.
const QString kStockId = QStringLiteral("stock_id");
// Counted in tabs, unlike the quantity of a purchase line, which counts strips; tabsOf converts
// between them.
const QString kQty = QStringLiteral("current_quantity");
const QString kUpp = QStringLiteral("units_per_pack");

// A record without the member, or with 0 in it, counts as one tab per pack. Without this floor a
// return would divide by zero and tabsOf would give 0 for a real purchase.
int uppOf(const QJsonObject &o)
{
    return std::max(1, o.value(kUpp).toInt());
}

/// The batches in the stock list's order whose texts hold `search`, letter case ignored, with
/// their positions in the stock.
template <typename Take> void forMatchingAt(DemoPharmacy &p, const QString &search, Take take)
{
    const QString needle = search.toLower();
    // The index yields positions in p.stock, so p.stock must not grow, shrink or be reordered from
    // inside `take`.
    for (qsizetype i : p.stockIndex.order(p.stock, p.genericNames)) {
        // `take` returns true to go on and false to stop the whole walk, which is how callers cap
        // their lists. Batches that don't match never reach it.
        if (p.stockIndex.matches(i, needle) && !take(i, p.stock.at(i)))
            return;
    }
}

// The same walk for callers that need the batch but not its position.
template <typename Take> void forMatching(DemoPharmacy &p, const QString &search, Take take)
{
    forMatchingAt(p, search, [&take](qsizetype, const QJsonObject &b) { return take(b); });
}

// Sends every batch that matches, without a cap. The "expiring" filter narrows the list to batches
// that still hold stock and expire by the end of the window.
DemoReply stockList(DemoPharmacy &p, const DemoRequest &r)
{
    const QString search = r.text(QStringLiteral("search")).trimmed();
    const bool expiring = r.text(QStringLiteral("filter")) == QLatin1String("expiring");
    // The last day of the window, 90 days ahead unless the request says otherwise. It is kept as
    // ISO text because year, month and day in that order compare as strings just as they do as
    // dates.
    const QString limit
        = r.today()
              .addDays(r.has(QStringLiteral("within_days")) ? r.integer(QStringLiteral("within_days")) : 90)
              .toString(Qt::ISODate);
    // Thousands of batches: their own bytes, each written once, copied into the answer as
    // DemoReply::success would write it (members by name, compact).
    QByteArray items;
    qsizetype count = 0;
    forMatchingAt(p, search, [&](qsizetype at, const QJsonObject &b) {
        if (expiring) {
            const QString e = b.value(QStringLiteral("expiry_date")).toString();
            // Skips batches with no expiry date, those past the window and those with no stock.
            // The last day itself still counts, and so do batches that have already expired, since
            // their date is also below the limit. Returning true skips the batch but continues the
            // walk.
            if (e.isEmpty() || e > limit || b.value(kQty).toInt() <= 0)
                return true;
        }
        // Puts a comma before each item except the first. The count may rise only after the filter
        // above, or a skipped batch would be counted and leave a stray comma.
        if (count++ > 0)
            items += ',';
        // Needs the position as well as the batch, which is why this handler uses forMatchingAt.
        items += p.stockIndex.bytes(at, b);
        return true;
    });
    DemoReply reply;
    // With no match the body is still valid JSON: {"count":0,"items":[],"success":true}.
    reply.body = "{\"count\":" + QByteArray::number(count) + ",\"items\":[" + items + "],\"success\":true}";
    return reply;
}

// What tells one bill from another: the same invoice number from two distributors makes two bills.
// The comparison is exact, so a different letter case or a stray space also makes a different
// bill.
struct BillKey {
    QString invoiceNo;
    QString merchant;
    // Gives the QMap in purchaseBills its order: by invoice number, then by distributor. The
    // equality below serves the QSet.
    bool operator<(const BillKey &o) const { return std::tie(invoiceNo, merchant) < std::tie(o.invoiceNo, o.merchant); }
    bool operator==(const BillKey &o) const = default;
};

// Must hash the same members that operator== compares, or equal keys could land apart in a QSet.
size_t qHash(const BillKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.invoiceNo, key.merchant);
}

BillKey keyOf(const QJsonObject &line)
{
    return { line.value(QStringLiteral("invoice_no")).toString(),
        line.value(QStringLiteral("merchant_name")).toString() };
}

// Builds the bill list afresh from the purchase lines on each request: one pass sums the lines
// into bills and notes which bills match the search, then the matching ones are sorted and cut to
// the limit.
DemoReply purchaseBills(DemoPharmacy &p, const DemoRequest &r)
{
    const QString search = r.text(QStringLiteral("search")).trimmed();
    const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 30;
    QMap<BillKey, QJsonObject> bills;
    // Kept apart from the sums because a bill may match only at a later line, when earlier lines
    // have already been added up.
    QSet<BillKey> matching;
    for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
        const BillKey key = keyOf(line);
        // operator[] adds an empty object for a key not seen before, and isEmpty below detects
        // that. The bill therefore takes its date from its first stored line.
        QJsonObject &bill = bills[key];
        if (bill.isEmpty())
            bill = { { QStringLiteral("invoice_no"), key.invoiceNo }, { QStringLiteral("merchant_name"), key.merchant },
                { QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date")) },
                { QStringLiteral("items"), 0 }, { QStringLiteral("strips"), 0 }, { QStringLiteral("total"), 0.0 } };
        bill.insert(QStringLiteral("items"), bill.value(QStringLiteral("items")).toInt() + 1);
        // Counts paid strips only; free_qty is left out here, though tabsOf includes it in the
        // stock.
        bill.insert(QStringLiteral("strips"),
            bill.value(QStringLiteral("strips")).toInt() + line.value(QStringLiteral("quantity")).toInt());
        bill.insert(
            QStringLiteral("total"), _r2(bill.value(QStringLiteral("total")).toDouble() + DemoMoney::lineTotal(line)));
        // One matching line is enough to list the whole bill. Its items, strips and total still
        // cover all its lines, not just those that match.
        if (search.isEmpty() || contains(key.invoiceNo, search) || contains(key.merchant, search)
            || contains(line.value(QStringLiteral("item_name")).toString(), search))
            matching.insert(key);
    }
    QList<QJsonObject> list;
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        if (matching.contains(it.key()))
            list.append(it.value());
    }
    // ISO dates compare as text, newest first. The sort is stable, so bills of one date stay in
    // the map's order: by invoice number, then distributor.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("purchase_date")).toString()
            > b.value(QStringLiteral("purchase_date")).toString();
    });
    // Cut after the sort, so the newest bills are the ones that remain. A limit of 0 or less sends
    // them all.
    if (limit > 0 && list.size() > limit)
        list = list.mid(0, limit);
    return DemoReply::success({ { QStringLiteral("bills"), DemoJson::arrayOf(list) } });
}

// Both parts of the key must equal the stored text exactly, so the caller has to send them as
// purchaseBills returned them. The lines come back whole and in stored order.
DemoReply purchaseBillItems(DemoPharmacy &p, const DemoRequest &r)
{
    const BillKey key { r.text(QStringLiteral("invoice_no")), r.text(QStringLiteral("merchant_name")) };
    QList<QJsonObject> items;
    for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
        if (keyOf(line).invoiceNo == key.invoiceNo && keyOf(line).merchant == key.merchant)
            items.append(line);
    }
    if (items.isEmpty())
        return DemoReply::refused(QStringLiteral("Bill not found"));
    return DemoReply::success({ { QStringLiteral("items"), DemoJson::arrayOf(items) } });
}

// Lists batches that came from a purchase, for printing labels; saveBarcodes later finds the line
// and the batch by the same purchase_id.
DemoReply barcodeLabels(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonArray items;
    forMatching(p, r.text(QStringLiteral("search")).trimmed(), [&](const QJsonObject &b) {
        // A batch without a positive purchase_id is passed over and doesn't count towards the cap.
        if (b.value(QStringLiteral("purchase_id")).toInt() > 0)
            items.append(b);
        // Adding the 200th item makes this false and ends the walk, so the reply holds at most
        // 200.
        return items.size() < 200;
    });
    return DemoReply::success({ { QStringLiteral("items"), items } });
}

// Returns the first batch in stored order that carries the code. An unknown code is a success with
// found false, not a refusal.
DemoReply barcodeLookup(DemoPharmacy &p, const DemoRequest &r)
{
    const QString code = r.text(QStringLiteral("barcode")).trimmed();
    for (const QJsonObject &b : std::as_const(p.stock)) {
        // The empty code must be ruled out: addLine stores new batches with an empty barcode, and
        // a blank request would match the first of them.
        if (!code.isEmpty() && b.value(QStringLiteral("barcode")).toString() == code) {
            return DemoReply::success({ { QStringLiteral("found"), true },
                { QStringLiteral("medicine"),
                    QJsonObject { { QStringLiteral("name"), b.value(QStringLiteral("item_name")) },
                        { QStringLiteral("manufacturer"), b.value(QStringLiteral("manufacturer")) },
                        { QStringLiteral("category"), b.value(QStringLiteral("category")) } } },
                { QStringLiteral("batch"), b.value(QStringLiteral("batch_number")) },
                { QStringLiteral("exp"), b.value(QStringLiteral("expiry_date")) } });
        }
    }
    return DemoReply::success({ { QStringLiteral("found"), false } });
}

// Suggests medicines, not batches: several batches of one name give a single entry, filled from
// the first batch the walk meets.
DemoReply autocomplete(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonArray suggestions;
    QSet<QString> seen;
    forMatching(p, r.text(QStringLiteral("q")).trimmed(), [&](const QJsonObject &b) {
        const QString name = b.value(QStringLiteral("item_name")).toString();
        // Names are compared exactly, so two spellings that differ in letter case are both
        // suggested.
        if (!seen.contains(name)) {
            seen.insert(name);
            suggestions.append(QJsonObject { { QStringLiteral("name"), name },
                { QStringLiteral("generic_name"), p.genericNames.value(b.value(kStockId).toInt()) },
                { QStringLiteral("category"), b.value(QStringLiteral("category")) } });
        }
        // Repeated names don't add to the list, so the walk goes on until 20 different names are
        // found or the stock ends.
        return suggestions.size() < 20;
    });
    return DemoReply::success({ { QStringLiteral("suggestions"), suggestions } });
}

/// Where a purchase bill's lines go: its number, distributor and date, as the request names them.
struct BillHead {
    QString invoiceNo;
    QString merchant;
    QString date;

    static BillHead of(const DemoRequest &r)
    {
        // Number and distributor are taken as sent, untrimmed, and become the bill's key. Without
        // a purchase_date the bill gets the day of the request.
        return { r.text(QStringLiteral("invoice_no")), r.text(QStringLiteral("merchant_name")),
            r.has(QStringLiteral("purchase_date")) ? r.text(QStringLiteral("purchase_date"))
                                                   : r.today().toString(Qt::ISODate) };
    }
};

/// The tabs a purchase line brings into stock, free strips included.
int tabsOf(const QJsonObject &line)
{
    // Paid and free strips count alike: 10 strips plus 2 free at 15 tabs per pack give (10 + 2) *
    // 15 = 180 tabs.
    return (line.value(QStringLiteral("quantity")).toInt() + line.value(QStringLiteral("free_qty")).toInt())
        * uppOf(line);
}

// The text members a purchase line and its batch share. This list drives storing, bill edits and
// stock edits together, so a key added here takes part in all three.
const QStringList &batchTextKeys()
{
    static const QStringList keys { QStringLiteral("item_name"), QStringLiteral("batch_number"),
        QStringLiteral("expiry_date"), QStringLiteral("manufacturer"), QStringLiteral("category"),
        QStringLiteral("pack_size") };
    return keys;
}

// The shared amounts, which are refused when negative and stored through _r2. units_per_pack is
// left out because it is a whole number with its own lower bound and is handled separately
// wherever these lists are used.
const QStringList &batchNumberKeys()
{
    static const QStringList keys { QStringLiteral("sales_price"), QStringLiteral("purchase_rate"),
        QStringLiteral("gst_percent") };
    return keys;
}

/// A purchase line as stored from one item of a request.
QJsonObject lineOf(const QJsonObject &item, const BillHead &head)
{
    // Built from a fixed set of members, so anything else in the request's item is dropped. It
    // carries no ids and no barcode: addLine gives them to a new line, and the bill edit copies
    // them from the stored one.
    QJsonObject line;
    for (const QString &key : batchTextKeys())
        line.insert(key, textOf(item.value(key)).trimmed());
    for (const QString &key : batchNumberKeys())
        line.insert(key, _r2(numberOf(item.value(key))));
    // Stored with the same floor of one that uppOf applies, so the record and the tab count agree.
    line.insert(kUpp, std::max(1, intOf(item.value(kUpp))));
    line.insert(QStringLiteral("quantity"), intOf(item.value(QStringLiteral("quantity"))));
    line.insert(QStringLiteral("free_qty"), intOf(item.value(QStringLiteral("free_qty"))));
    line.insert(QStringLiteral("scheme"), textOf(item.value(QStringLiteral("scheme"))));
    line.insert(QStringLiteral("discount_percent"), numberOf(item.value(QStringLiteral("discount_percent"))));
    line.insert(QStringLiteral("invoice_no"), head.invoiceNo);
    line.insert(QStringLiteral("merchant_name"), head.merchant);
    line.insert(QStringLiteral("purchase_date"), head.date);
    return line;
}

/// What stops an item from being stored, or nothing.
QString itemProblem(const QJsonObject &item)
{
    // Taken first because the later messages name the medicine they complain about.
    const QString name = textOf(item.value(QStringLiteral("item_name"))).trimmed();
    if (name.isEmpty())
        return QStringLiteral("Every item needs a name");
    // Each count must be at least 0 and their sum above 0. An item with quantity 0 and 5 free
    // strips passes, 0 and 0 is refused, and -1 with 5 free is refused although the sum is 4.
    if (intOf(item.value(QStringLiteral("quantity"))) < 0 || intOf(item.value(QStringLiteral("free_qty"))) < 0
        || intOf(item.value(QStringLiteral("quantity"))) + intOf(item.value(QStringLiteral("free_qty"))) <= 0)
        return QStringLiteral("Enter a quantity for %1").arg(name);
    for (const QString &key : batchNumberKeys()) {
        if (numberOf(item.value(key)) < 0)
            return QStringLiteral("Amounts cannot be negative (%1)").arg(name);
    }
    return {};
}

/// The first problem of the request's items, or nothing.
QString itemsProblem(const QJsonArray &items)
{
    // An empty list is refused here, so the callers can count on at least one item.
    if (items.isEmpty())
        return QStringLiteral("No items to save");
    for (const QJsonValue &v : items) {
        // Stops at the first problem, so the user gets one message at a time.
        if (const QString problem = itemProblem(v.toObject()); !problem.isEmpty())
            return problem;
    }
    return {};
}

/// Stores one line: a new batch and its purchase line. The new purchase id.
int addLine(DemoPharmacy &p, const QJsonObject &item, const BillHead &head)
{
    // Each stored line opens a batch of its own, even when the same medicine and batch number is
    // already in stock. Expects an item that itemProblem has passed.
    QJsonObject line = lineOf(item, head);
    // Ids come from running counters rather than from the list sizes, so removing a batch or line
    // doesn't free its id for another.
    const int stockId = p.nextStockId++;
    const int purchaseId = p.nextPurchaseId++;
    line.insert(kStockId, stockId);
    line.insert(QStringLiteral("purchase_id"), purchaseId);
    line.insert(QStringLiteral("barcode"), QString());
    // The line keeps strips and the batch gets tabs: a line of 10 strips at 15 opens a batch of
    // 150. From here on the batch's quantity moves on its own while the line stays as bought.
    QJsonObject batch { { kStockId, stockId }, { QStringLiteral("purchase_id"), purchaseId }, { kQty, tabsOf(line) },
        { kUpp, line.value(kUpp) }, { QStringLiteral("barcode"), QString() } };
    // Copied from the line rather than the request, so the batch gets the trimmed texts and the
    // amounts after _r2.
    for (const QStringList *keys : { &batchTextKeys(), &batchNumberKeys() }) {
        for (const QString &key : *keys)
            batch.insert(key, line.value(key));
    }
    p.stock.append(batch);
    p.purchaseLines.append(line);
    // The index works with positions in p.stock, so it has to be told that the list has grown.
    p.stockIndex.invalidate();
    return purchaseId;
}

// Saves a new bill. It doesn't look for an existing one: lines saved under a number and
// distributor already in use simply join that bill in purchaseBills.
DemoReply quickAdd(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonArray items = r.body.value(QStringLiteral("items")).toArray();
    // All items are checked before the first is stored, so a bad third item can't leave the first
    // two in stock.
    if (const QString problem = itemsProblem(items); !problem.isEmpty())
        return DemoReply::refused(problem);
    // Read once for all items, so they share one key and one date and show as one bill.
    const BillHead head = BillHead::of(r);
    QJsonArray ids;
    for (const QJsonValue &v : items)
        ids.append(addLine(p, v.toObject(), head));
    return DemoReply::success({ { QStringLiteral("imported"), ids.size() }, { QStringLiteral("purchase_ids"), ids },
        { QStringLiteral("message"), QStringLiteral("%1 items added to stock").arg(ids.size()) } });
}

bool sameText(const QJsonValue &a, const QJsonValue &b)
{
    // Ignores letter case and outer spaces, so retyping a name in the edit form doesn't break the
    // pairing.
    return textOf(a).trimmed().compare(textOf(b).trimmed(), Qt::CaseInsensitive) == 0;
}

/// Pairs each item of an edited bill with the stored line it changes: the line it names by
/// "purchase_id", else one of the same medicine and batch, else one of the same medicine (a corrected
/// batch number or expiry). Unpaired items are new lines; unpaired stored lines were removed.
QList<qsizetype> pairItems(const QJsonArray &items, const QList<QJsonObject> &lines)
{
    // -1 marks an item with no stored line; other values are positions in `lines`.
    QList<qsizetype> pairOf(items.size(), -1);
    QList<bool> taken(lines.size(), false);
    // Goes over the items still unpaired and gives each the first free line that `same` accepts.
    // `taken` lets a line be used once, so two items of one medicine get two different lines.
    auto pass = [&](auto same) {
        for (qsizetype k = 0; k < items.size(); ++k) {
            if (pairOf[k] >= 0)
                continue;
            const QJsonObject item = items.at(k).toObject();
            for (qsizetype j = 0; j < lines.size(); ++j) {
                if (!taken[j] && same(item, lines[j])) {
                    pairOf[k] = j;
                    taken[j] = true;
                    break;
                }
            }
        }
    };
    pass([](const QJsonObject &item, const QJsonObject &line) {
        // The test for above 0 keeps an item without an id from pairing with a stored line that
        // has none either.
        return intOf(item.value(QStringLiteral("purchase_id"))) > 0
            && intOf(item.value(QStringLiteral("purchase_id"))) == line.value(QStringLiteral("purchase_id")).toInt();
    });
    pass([](const QJsonObject &item, const QJsonObject &line) {
        return sameText(item.value(QStringLiteral("item_name")), line.value(QStringLiteral("item_name")))
            && sameText(item.value(QStringLiteral("batch_number")), line.value(QStringLiteral("batch_number")));
    });
    // Last resort, for an item whose batch number was corrected: it stays the same line and keeps
    // its batch instead of counting as one removed and one added.
    pass([](const QJsonObject &item, const QJsonObject &line) {
        return sameText(item.value(QStringLiteral("item_name")), line.value(QStringLiteral("item_name")));
    });
    return pairOf;
}

/// Whether any sale, kept or cancelled, names the batch: its record must stay for the bill's sake.
bool soldFrom(const DemoPharmacy &p, int stockId)
{
    // Scans the sold lines of all invoices. updatePurchaseBill asks this before it drops an
    // emptied batch.
    for (const QList<QJsonObject> &lines : p.invoiceItems) {
        for (const QJsonObject &line : lines) {
            if (line.value(kStockId).toInt() == stockId)
                return true;
        }
    }
    return false;
}

/// Rewrites a stored bill as the edit says, and only that: a kept line moves its batch's stock by the
/// change of its quantity and changes only the batch details the edit changed (a barcode, a price or a
/// count set on the batch since stays); a removed line takes back what it brought, which it can only do
/// while that is still in stock; a new line adds a batch. All is checked before anything changes.
DemoReply updatePurchaseBill(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonArray items = r.body.value(QStringLiteral("items")).toArray();
    if (const QString problem = itemsProblem(items); !problem.isEmpty())
        return DemoReply::refused(problem);
    // The key before the edit. The new number, distributor and date are read by BillHead::of,
    // which lets an edit rename the bill.
    const BillKey stored { r.text(QStringLiteral("orig_invoice_no")), r.text(QStringLiteral("orig_merchant_name")) };
    // Maps each purchase_id on the bill to its position in p.purchaseLines. The positions hold
    // only until that list changes, so they are used up before the writing starts.
    QHash<int, qsizetype> billLines;
    for (qsizetype i = 0; i < p.purchaseLines.size(); ++i) {
        if (keyOf(p.purchaseLines[i]) == stored)
            billLines.insert(p.purchaseLines[i].value(QStringLiteral("purchase_id")).toInt(), i);
    }
    if (billLines.isEmpty())
        return DemoReply::refused(QStringLiteral("Bill not found"));
    // The lines the edit covers, as the caller lists them. Other lines on the bill are left alone,
    // so a line the caller didn't name isn't mistaken for a removed one.
    QList<qsizetype> named;
    for (const QJsonValue &v : r.body.value(QStringLiteral("orig_purchase_ids")).toArray()) {
        // An id from another bill refuses the edit, so one bill's form can't change another's
        // lines.
        if (!billLines.contains(intOf(v)))
            return DemoReply::refused(QStringLiteral("Purchase line %1 is not on this bill").arg(textOf(v)));
        // An id sent twice counts once; otherwise the same line could be paired with two items.
        if (!named.contains(billLines.value(intOf(v))))
            named.append(billLines.value(intOf(v)));
    }
    if (named.isEmpty())
        return DemoReply::refused(QStringLiteral("No bill lines to update"));
    // Back to stored order, so the pairing doesn't depend on the order in which the ids were sent.
    std::sort(named.begin(), named.end());
    // Copies, not pointers: the steps below append to and rewrite p.purchaseLines, and they still
    // need the values from before the edit.
    QList<QJsonObject> old;
    for (qsizetype i : named)
        old.append(p.purchaseLines[i]);
    const QList<qsizetype> pairOf = pairItems(items, old);
    const BillHead head = BillHead::of(r);

    // Checked in full first: a refused edit changes nothing.
    QList<bool> kept(old.size(), false);
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (pairOf[k] < 0)
            continue;
        // Lines never marked here have no item in the edited bill and are treated as removed.
        kept[pairOf[k]] = true;
        const QJsonObject &line = old[pairOf[k]];
        // The change in tabs, with the item put through lineOf so that it is measured as it will
        // be stored. Cutting 10 strips of 15 to 8 gives 120 - 150 = -30.
        const int change = tabsOf(lineOf(items.at(k).toObject(), head)) - tabsOf(line);
        const QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, line.value(kStockId).toInt());
        // A batch merged into another is gone from p.stock while its line remains. Such a line can
        // still have its texts and prices edited, as long as the tab count stays the same.
        if (change != 0 && !batch)
            return DemoReply::refused(
                QStringLiteral("%1: its batch was merged into another, so its quantity cannot change")
                    .arg(line.value(QStringLiteral("item_name")).toString()));
        // Stock may not go below zero. With 150 tabs brought in and 20 left, a change of -30 would
        // give -10, so it is refused and the message says 150 - 20 = 130 have left.
        if (batch && batch->value(kQty).toInt() + change < 0)
            return DemoReply::refused(
                QStringLiteral("%1: %2 tabs have already left stock; the bill cannot bring in fewer")
                    .arg(line.value(QStringLiteral("item_name")).toString())
                    .arg(tabsOf(line) - batch->value(kQty).toInt()));
    }
    for (qsizetype j = 0; j < old.size(); ++j) {
        if (kept[j])
            continue;
        const QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, old[j].value(kStockId).toInt());
        const QString name = old[j].value(QStringLiteral("item_name")).toString();
        // A removal has to take its tabs out of some batch. This check also lets the removal loop
        // below use the batch without testing for null.
        if (!batch)
            return DemoReply::refused(
                QStringLiteral("%1: its batch was merged into another, so the line cannot be removed").arg(name));
        // All the line brought must still be there: with 150 brought in and 140 left, the removal
        // is refused and the message names 10 tabs.
        if (batch->value(kQty).toInt() < tabsOf(old[j]))
            return DemoReply::refused(
                QStringLiteral("%1: %2 tabs have already left stock, so the line cannot be removed")
                    .arg(name)
                    .arg(tabsOf(old[j]) - batch->value(kQty).toInt()));
    }

    // From here on nothing refuses, so the records may change.
    p.stockIndex.invalidate();
    QJsonArray ids;
    QList<int> removedLines;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QJsonObject item = items.at(k).toObject();
        if (pairOf[k] < 0) {
            // Appending can move the storage of both lists, so no pointer into them is kept across
            // rounds; each round finds its batch and line anew.
            ids.append(addLine(p, item, head));
            continue;
        }
        const QJsonObject &was = old[pairOf[k]];
        QJsonObject now = lineOf(item, head);
        // lineOf knows only what the form sends. Without these members the rewritten line would
        // lose its tie to the batch and its barcode.
        for (const char *key : { "purchase_id", "stock_id", "barcode", "distributor_id" }) {
            if (was.contains(QLatin1String(key)))
                now.insert(QLatin1String(key), was.value(QLatin1String(key)));
        }
        // Null for a merged batch; then only the purchase line is rewritten.
        if (QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, was.value(kStockId).toInt())) {
            // Adds the difference instead of setting the new total, so what was sold since stays
            // sold. A batch at 100 of 150 whose line goes from 10 to 12 strips of 15 becomes 100 +
            // 180 - 150 = 130.
            batch->insert(kQty, batch->value(kQty).toInt() + tabsOf(now) - tabsOf(was));
            for (const QStringList *keys : { &batchTextKeys(), &batchNumberKeys() }) {
                for (const QString &key : *keys) {
                    // Compares the new line with the old line, not with the batch. A price set on
                    // the batch later differs from both and stays, unless this edit changes the
                    // price too.
                    if (now.value(key) != was.value(key))
                        batch->insert(key, now.value(key));
                }
            }
            if (now.value(kUpp) != was.value(kUpp))
                batch->insert(kUpp, now.value(kUpp));
        }
        *DemoPharmacy::find(
            p.purchaseLines, QStringLiteral("purchase_id"), was.value(QStringLiteral("purchase_id")).toInt())
            = now;
        // A kept line keeps its id, and the ids go out in the order of the request's items, new
        // and kept lines mixed.
        ids.append(now.value(QStringLiteral("purchase_id")));
    }
    for (qsizetype j = 0; j < old.size(); ++j) {
        if (kept[j])
            continue;
        const int stockId = old[j].value(kStockId).toInt();
        QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, stockId);
        // Not below zero, because the checks above refused a removal the stock can't cover. It is
        // above zero when the batch was counted up since the purchase.
        const int left = batch->value(kQty).toInt() - tabsOf(old[j]);
        // An emptied batch is dropped only if no sale names it. If one does, or tabs are left, the
        // batch stays with what remains.
        if (left == 0 && !soldFrom(p, stockId))
            p.stock.removeIf([stockId](const QJsonObject &b) { return b.value(kStockId).toInt() == stockId; });
        else
            batch->insert(kQty, left);
        removedLines.append(old[j].value(QStringLiteral("purchase_id")).toInt());
    }
    // Removed by id in one go at the end. Lines added by this edit have fresh ids and aren't
    // touched.
    p.purchaseLines.removeIf([&removedLines](const QJsonObject &line) {
        return removedLines.contains(line.value(QStringLiteral("purchase_id")).toInt());
    });
    return DemoReply::success({ { QStringLiteral("imported"), ids.size() }, { QStringLiteral("purchase_ids"), ids },
        { QStringLiteral("message"), QStringLiteral("Bill updated") } });
}

DemoReply saveBarcodes(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonArray items = r.body.value(QStringLiteral("items")).toArray();
    // First pass checks only, so one unknown purchase_id saves none of the codes.
    for (const QJsonValue &v : items) {
        if (!DemoPharmacy::find(p.purchaseLines, QStringLiteral("purchase_id"),
                intOf(v.toObject().value(QStringLiteral("purchase_id")))))
            return DemoReply::refused(QStringLiteral("Purchase line not found"));
    }
    p.stockIndex.invalidate();
    int saved = 0;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        const int purchaseId = intOf(item.value(QStringLiteral("purchase_id")));
        const QString code = textOf(item.value(QStringLiteral("barcode"))).trimmed();
        // Can't be null here: the pass above found each id and nothing has been removed since. An
        // empty code is stored as well and clears the barcode.
        DemoPharmacy::find(p.purchaseLines, QStringLiteral("purchase_id"), purchaseId)
            ->insert(QStringLiteral("barcode"), code);
        // The batch may have been merged away. The line still keeps the code, but `saved` counts
        // only the batches that took it.
        if (QJsonObject *batch = DemoPharmacy::find(p.stock, QStringLiteral("purchase_id"), purchaseId)) {
            batch->insert(QStringLiteral("barcode"), code);
            ++saved;
        }
    }
    return DemoReply::success({ { QStringLiteral("saved"), saved } });
}

/// Notes a change of a batch's quantity that is neither a purchase, a sale nor a return.
void recordMove(
    DemoPharmacy &p, int stockId, int change, const QString &reason, const QString &note, const DemoRequest &r)
{
    // Saving a form with the quantity unchanged leaves no entry.
    if (change == 0)
        return;
    // The change is signed: tabs that leave are negative, tabs that arrive positive.
    p.stockMoves.append(QJsonObject { { kStockId, stockId }, { QStringLiteral("change"), change },
        { QStringLiteral("reason"), reason }, { QStringLiteral("note"), note },
        { QStringLiteral("moved_at"), r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) } });
}

// Changes only the details the request carries. All values are checked before the first is
// written, so a refusal leaves the batch as it was.
DemoReply updateStock(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, r.integer(kStockId));
    if (!batch)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    // A name that is absent is fine and stays; one that is sent but blank is refused.
    if (r.has(QStringLiteral("item_name")) && r.text(QStringLiteral("item_name")).trimmed().isEmpty())
        return DemoReply::refused(QStringLiteral("Medicine name is required"));
    if (r.has(kQty) && r.integer(kQty) < 0)
        return DemoReply::refused(QStringLiteral("Quantity cannot be negative"));
    if (r.has(kUpp) && (r.integer(kUpp) < 1 || r.integer(kUpp) > 1000))
        return DemoReply::refused(QStringLiteral("Tabs per strip must be 1 to 1000"));
    for (const QString &key : batchNumberKeys()) {
        if (r.has(key) && r.number(key) < 0)
            return DemoReply::refused(QStringLiteral("Amounts cannot be negative"));
    }
    const int stockId = batch->value(kStockId).toInt();
    p.stockIndex.invalidate();
    // The purchase line the batch came from takes the same details, not the quantity it brought.
    QJsonObject *line = DemoPharmacy::find(p.purchaseLines, kStockId, stockId);
    // The barcode is added here because the shared text keys leave it out: lineOf doesn't take it
    // from a purchase form.
    for (const QString &key : batchTextKeys() + QStringList { QStringLiteral("barcode") }) {
        if (!r.has(key))
            continue;
        batch->insert(key, r.text(key).trimmed());
        if (line)
            line->insert(key, r.text(key).trimmed());
    }
    for (const QString &key : batchNumberKeys()) {
        if (!r.has(key))
            continue;
        batch->insert(key, _r2(r.number(key)));
        if (line)
            line->insert(key, _r2(r.number(key)));
    }
    // Set on the batch alone. The line's own units_per_pack feeds tabsOf, so changing it there
    // would alter how much the bill is taken to have brought in.
    if (r.has(kUpp))
        batch->insert(kUpp, r.integer(kUpp));
    if (r.has(kQty)) {
        // Must run before the insert below, as the change is measured against the old quantity: 50
        // set to 45 is noted as -5.
        recordMove(
            p, stockId, r.integer(kQty) - batch->value(kQty).toInt(), QStringLiteral("Stock edit"), QString(), r);
        batch->insert(kQty, r.integer(kQty));
    }
    return DemoReply::success({ { QStringLiteral("message"), QStringLiteral("Stock updated") } });
}

// Saves a stock count: each entry gives the quantity found on the shelf, and the difference is
// noted with the entry's reason and note.
DemoReply adjustStock(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonArray changes = r.body.value(QStringLiteral("changes")).toArray();
    if (changes.isEmpty())
        return DemoReply::refused(QStringLiteral("No changes to save"));
    // All or nothing, as one transaction.
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        if (!DemoPharmacy::find(p.stock, kStockId, intOf(c.value(kStockId))))
            return DemoReply::refused(QStringLiteral("Stock item not found"));
        // A missing count is refused too, so an entry that lacks it can't set the batch to some
        // default.
        if (!c.contains(QStringLiteral("counted_qty")) || intOf(c.value(QStringLiteral("counted_qty"))) < 0)
            return DemoReply::refused(QStringLiteral("Quantity cannot be negative"));
    }
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, intOf(c.value(kStockId)));
        const int counted = intOf(c.value(QStringLiteral("counted_qty")));
        // Reads the batch as it stands now. If one batch is listed twice, at 45 and then 47, a
        // stock of 50 is noted as -5 and then +2, and ends at 47.
        recordMove(p, batch->value(kStockId).toInt(), counted - batch->value(kQty).toInt(),
            textOf(c.value(QStringLiteral("reason"))), textOf(c.value(QStringLiteral("note"))), r);
        batch->insert(kQty, counted);
    }
    return DemoReply::success({ { QStringLiteral("adjusted"), changes.size() } });
}

// Moves the tabs of the chosen batches into one and deletes the others. Their purchase lines stay
// with the old stock_id, which is how updatePurchaseBill later recognises a merged batch.
DemoReply mergeBatches(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *keep = DemoPharmacy::find(p.stock, kStockId, r.integer(QStringLiteral("keep_stock_id")));
    if (!keep)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    // Copied out because removing batches below can shift the list under `keep`.
    const int keepId = keep->value(kStockId).toInt();
    // A set, so a batch named twice is merged once.
    QSet<int> merge;
    for (const QJsonValue &v : r.body.value(QStringLiteral("merge_stock_ids")).toArray()) {
        // Skips the kept batch if it is in the list as well; otherwise the loop below would delete
        // it.
        if (intOf(v) == keepId)
            continue;
        if (!DemoPharmacy::find(p.stock, kStockId, intOf(v)))
            return DemoReply::refused(QStringLiteral("Stock item not found"));
        merge.insert(intOf(v));
    }
    if (merge.isEmpty())
        return DemoReply::refused(QStringLiteral("Choose the batches to merge"));
    p.stockIndex.invalidate();
    int merged = 0;
    // Runs from the end because removeAt shifts the batches behind it, and those have already been
    // visited.
    for (qsizetype k = p.stock.size() - 1; k >= 0; --k) {
        const int id = p.stock[k].value(kStockId).toInt();
        if (merge.contains(id)) {
            const int qty = p.stock[k].value(kQty).toInt();
            merged += qty;
            // Noted before the removal. The entry outlives the batch and says where its tabs went.
            recordMove(p, id, -qty, QStringLiteral("Merged"), QStringLiteral("into batch %1").arg(keepId), r);
            p.stock.removeAt(k);
        }
    }
    // Found again, since the old pointer may no longer point at this batch. It is still there
    // because its id never enters `merge`.
    keep = DemoPharmacy::find(p.stock, kStockId, keepId);
    // Balances the entries above: merging batches of 30 and 20 into one of 50 notes -30, -20 and
    // +50, and the kept batch ends at 100.
    recordMove(p, keepId, merged, QStringLiteral("Merged"), QString(), r);
    keep->insert(kQty, keep->value(kQty).toInt() + merged);
    return DemoReply::success({ { QStringLiteral("merged_qty"), merged } });
}

// Sets one price on several batches. Ids that aren't found are skipped, and the request is refused
// only when none of them is.
DemoReply updatePrice(DemoPharmacy &p, const DemoRequest &r)
{
    const double mrp = r.number(QStringLiteral("mrp"));
    if (mrp <= 0)
        return DemoReply::refused(QStringLiteral("Enter a valid MRP"));
    int updated = 0;
    for (const QJsonValue &v : r.body.value(QStringLiteral("stock_ids")).toArray()) {
        if (QJsonObject *b = DemoPharmacy::find(p.stock, kStockId, intOf(v))) {
            // Changes the batch but not its purchase line, which keeps the price as it was billed.
            b->insert(QStringLiteral("sales_price"), _r2(mrp));
            ++updated;
        }
    }
    if (updated == 0)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    return DemoReply::success({ { QStringLiteral("updated"), updated } });
}

// Distributors: their bills are the purchase lines saved under their name.

bool sameName(const QString &a, const QString &b)
{
    // Purchase lines and returns know their distributor by name only, so this comparison is what
    // ties them to an account. It is looser than BillKey, which compares exactly.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

/// Newest date first; of one date, the one saved last first.
QJsonArray latestFirst(const QJsonArray &lines, const QString &dateKey)
{
    QList<QJsonObject> list;
    list.reserve(lines.size());
    // Reversed before sorting: the stable sort keeps equal dates in the order it finds them, so
    // the line saved last comes first. The condition tests before it decrements, so an empty array
    // is skipped.
    for (qsizetype i = lines.size(); i-- > 0;)
        list.append(lines.at(i).toObject());
    std::stable_sort(list.begin(), list.end(), [&dateKey](const QJsonObject &a, const QJsonObject &b) {
        return a.value(dateKey).toString() > b.value(dateKey).toString();
    });
    return DemoJson::arrayOf(list);
}

// A distributor's sums in money, plus the number of its bills. What is due isn't kept here;
// callers work it out as purchased less paid less returned.
struct Account {
    double purchased = 0;
    double paid = 0;
    double returned = 0;
    int bills = 0;
};

// Adds up the account from the stored lists on each call, so there is no balance that could drift
// from the records. Purchases and returns are matched by name, payments by distributor_id.
Account accountOf(const DemoPharmacy &p, const QJsonObject &d)
{
    Account a;
    const QString name = d.value(QStringLiteral("name")).toString();
    const int id = d.value(QStringLiteral("distributor_id")).toInt();
    // Counts invoice numbers, not lines: three lines under two numbers are two bills.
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
    // Applied to the finished sums, not at each step as in the bill totals.
    a.purchased = _r2(a.purchased);
    a.paid = _r2(a.paid);
    a.returned = _r2(a.returned);
    return a;
}

QJsonObject *distributorOf(DemoPharmacy &p, const DemoRequest &r)
{
    return DemoPharmacy::find(
        p.distributors, QStringLiteral("distributor_id"), r.integer(QStringLiteral("distributor_id")));
}

// Handles all the distributor actions. "list", "ensure" and "add" come first because they don't
// need an existing distributor; the rest work on the one named by distributor_id.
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
            // Purchases of 1000 with 600 paid and 150 returned leave 250 due. The figure goes
            // below zero when payments and returns exceed the purchases.
            row.insert(QStringLiteral("due"), _r2(a.purchased - a.paid - a.returned));
            row.insert(QStringLiteral("bills"), a.bills);
            list.append(row);
        }
        return DemoReply::success({ { QStringLiteral("distributors"), list } });
    }
    if (action == QLatin1String("ensure") || action == QLatin1String("add")) {
        const QString name = r.text(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            return DemoReply::refused(QStringLiteral("Distributor name is required"));
        for (const QJsonObject &d : std::as_const(p.distributors)) {
            if (sameName(d.value(QStringLiteral("name")).toString(), name)) {
                // The two actions differ only for a name already in use: "add" refuses it, while
                // "ensure" answers with the existing id and the name as stored, so it can be
                // repeated without making a second entry.
                if (action == QLatin1String("add"))
                    return DemoReply::refused(QStringLiteral("A distributor with this name already exists"));
                return DemoReply::success(
                    { { QStringLiteral("distributor_id"), d.value(QStringLiteral("distributor_id")) },
                        { QStringLiteral("name"), d.value(QStringLiteral("name")) } });
            }
        }
        const int id = p.nextDistributorId++;
        p.distributors.append(QJsonObject { { QStringLiteral("distributor_id"), id }, { QStringLiteral("name"), name },
            { QStringLiteral("phone"), r.text(QStringLiteral("phone")) },
            { QStringLiteral("address"), r.text(QStringLiteral("address")) } });
        return DemoReply::success({ { QStringLiteral("distributor_id"), id }, { QStringLiteral("name"), name } });
    }
    // Placed before the remaining actions, so they can all use `d`. An unknown action without a
    // valid id is therefore answered with this refusal.
    QJsonObject *d = distributorOf(p, r);
    if (!d)
        return DemoReply::refused(QStringLiteral("Distributor not found"));
    if (action == QLatin1String("update")) {
        // Read before the insert below overwrites it; it is needed to find the lines and returns
        // saved under the old name. Payments need no such step because they hold the id.
        const QString oldName = d->value(QStringLiteral("name")).toString();
        const QString name = r.text(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            return DemoReply::refused(QStringLiteral("Distributor name is required"));
        d->insert(QStringLiteral("name"), name);
        // Written even when the request leaves them out, so the caller has to send phone and
        // address along with the name.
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
        // Purchase lines point to the distributor by name, so deleting one that has bills would
        // leave them without an account.
        if (accountOf(p, *d).bills > 0)
            return DemoReply::refused(QStringLiteral("This distributor has purchase bills and cannot be deleted"));
        // The id is copied into the lambda because `d` points into the very list that removeIf
        // rearranges.
        p.distributors.removeIf([id = d->value(QStringLiteral("distributor_id")).toInt()](const QJsonObject &o) {
            return o.value(QStringLiteral("distributor_id")).toInt() == id;
        });
        return DemoReply::success();
    }
    if (action == QLatin1String("pay")) {
        const double amount = r.number(QStringLiteral("amount"));
        // Zero and negative amounts are refused, so a payment can only lower what is due.
        if (amount <= 0)
            return DemoReply::refused(QStringLiteral("Enter a valid amount"));
        p.payments.append(QJsonObject {
            { QStringLiteral("payment_id"), p.nextPaymentId++ },
            { QStringLiteral("distributor_id"), d->value(QStringLiteral("distributor_id")) },
            { QStringLiteral("pay_date"),
                r.has(QStringLiteral("pay_date")) ? r.text(QStringLiteral("pay_date"))
                                                  : r.today().toString(Qt::ISODate) },
            { QStringLiteral("method"), r.text(QStringLiteral("method")) },
            { QStringLiteral("note"), r.text(QStringLiteral("note")) },
            { QStringLiteral("amount"), _r2(amount) },
        });
        return DemoReply::success();
    }
    const QString name = d->value(QStringLiteral("name")).toString();
    if (action == QLatin1String("purchases")) {
        // Keyed by date and then number, so the map's order is oldest first and reading it
        // backwards gives the newest first.
        QMap<QString, QJsonObject> bills;
        for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
            if (!sameName(line.value(QStringLiteral("merchant_name")).toString(), name))
                continue;
            // With the date in the key, one invoice number on two dates shows as two bills here,
            // while accountOf counts it once.
            QJsonObject &bill = bills[line.value(QStringLiteral("purchase_date")).toString() + u'|'
                + line.value(QStringLiteral("invoice_no")).toString()];
            if (bill.isEmpty())
                bill = { { QStringLiteral("invoice_no"), line.value(QStringLiteral("invoice_no")) },
                    { QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date")) },
                    { QStringLiteral("total"), 0.0 }, { QStringLiteral("items"), QJsonArray() } };
            bill.insert(QStringLiteral("total"),
                _r2(bill.value(QStringLiteral("total")).toDouble() + DemoMoney::lineTotal(line)));
            // toArray returns a copy, so the extended array has to be put back into the bill
            // below.
            QJsonArray items = bill.value(QStringLiteral("items")).toArray();
            items.append(QJsonObject { { QStringLiteral("item_name"), line.value(QStringLiteral("item_name")) },
                { QStringLiteral("quantity"), line.value(QStringLiteral("quantity")) },
                { QStringLiteral("purchase_rate"), line.value(QStringLiteral("purchase_rate")) } });
            bill.insert(QStringLiteral("items"), items);
        }
        QJsonArray list;
        // Starts past the last bill and steps back before reading, so an empty map adds nothing.
        for (auto it = bills.cend(); it != bills.cbegin();)
            list.append(*--it);
        return DemoReply::success({ { QStringLiteral("bills"), list } });
    }
    // The full statement: the sums, each purchase line, and the payments and returns behind them.
    // Purchases go out line by line, not grouped into bills.
    if (action == QLatin1String("ledger")) {
        const Account a = accountOf(p, *d);
        QJsonArray purchases;
        for (const QJsonObject &line : std::as_const(p.purchaseLines)) {
            if (sameName(line.value(QStringLiteral("merchant_name")).toString(), name))
                purchases.append(QJsonObject { { QStringLiteral("item_name"), line.value(QStringLiteral("item_name")) },
                    { QStringLiteral("invoice_no"), line.value(QStringLiteral("invoice_no")) },
                    { QStringLiteral("purchase_date"), line.value(QStringLiteral("purchase_date")) },
                    { QStringLiteral("quantity"), line.value(QStringLiteral("quantity")) },
                    { QStringLiteral("purchase_rate"), line.value(QStringLiteral("purchase_rate")) },
                    { QStringLiteral("amount"), DemoMoney::lineTotal(line) } });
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
        // The statement shows the first lines it is sent as the latest ones.
        purchases = latestFirst(purchases, QStringLiteral("purchase_date"));
        payments = latestFirst(payments, QStringLiteral("pay_date"));
        returns = latestFirst(returns, QStringLiteral("return_date"));
        // Uses the same sums and the same formula for what is due as "list", so both show the same
        // figure.
        return DemoReply::success({ { QStringLiteral("distributor"), *d },
            { QStringLiteral("totals"),
                QJsonObject { { QStringLiteral("purchased"), a.purchased }, { QStringLiteral("paid"), a.paid },
                    { QStringLiteral("returned"), a.returned },
                    { QStringLiteral("due"), _r2(a.purchased - a.paid - a.returned) } } },
            { QStringLiteral("purchases"), purchases }, { QStringLiteral("payments"), payments },
            { QStringLiteral("returns"), returns } });
    }
    return DemoReply::unknown(QStringLiteral("/distributors.php action ") + action);
}

// Lists the returns to distributors or records a new one. Recording takes the tabs out of the
// batch and adds an entry that accountOf sets against what is due.
DemoReply returns(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.action() == QLatin1String("list")) {
        // A copy, so that reversing it for display, latest first, leaves the stored order alone.
        QList<QJsonObject> list = p.returns;
        std::reverse(list.begin(), list.end());
        return DemoReply::success({ { QStringLiteral("returns"), DemoJson::arrayOf(list) } });
    }
    if (r.action() != QLatin1String("create"))
        return DemoReply::unknown(QStringLiteral("/purchase_returns.php action ") + r.action());
    QJsonObject *batch = DemoPharmacy::find(p.stock, kStockId, r.integer(kStockId));
    if (!batch)
        return DemoReply::refused(QStringLiteral("Stock item not found"));
    const int qty = r.integer(QStringLiteral("qty"));
    const int have = batch->value(kQty).toInt();
    // The quantity is in tabs, like the stock, and can't exceed what the batch holds.
    if (qty <= 0 || qty > have)
        return DemoReply::refused(QStringLiteral("Only %1 in stock").arg(have));
    // The batch doesn't hold its distributor, so the name comes from the purchase line with the
    // same stock_id. Without such a line the name is stored as null.
    const QJsonObject *line = DemoPharmacy::find(p.purchaseLines, kStockId, batch->value(kStockId).toInt());
    // The purchase rate is per strip, so it is divided down to one tab: a strip of 15 bought at
    // 150 gives 10 per tab, and returning 20 tabs is worth 200.
    const double rate = _r2(batch->value(QStringLiteral("purchase_rate")).toDouble() / uppOf(*batch));
    const double amount = _r2(qty * rate);
    // Not noted through recordMove, because the entry in p.returns already accounts for the tabs.
    batch->insert(kQty, have - qty);
    const int id = p.nextReturnId++;
    p.returns.append(QJsonObject {
        { QStringLiteral("return_id"), id },
        { kStockId, batch->value(kStockId) },
        { QStringLiteral("distributor_name"), line ? line->value(QStringLiteral("merchant_name")) : QJsonValue() },
        { QStringLiteral("item_name"), batch->value(QStringLiteral("item_name")) },
        { QStringLiteral("batch_number"), batch->value(QStringLiteral("batch_number")) },
        { QStringLiteral("qty"), qty },
        { QStringLiteral("rate"), rate },
        { QStringLiteral("amount"), amount },
        { QStringLiteral("reason"), r.text(QStringLiteral("reason")) },
        { QStringLiteral("return_date"),
            r.has(QStringLiteral("return_date")) ? r.text(QStringLiteral("return_date"))
                                                 : r.today().toString(Qt::ISODate) },
    });
    return DemoReply::success({ { QStringLiteral("return_id"), id }, { QStringLiteral("amount"), amount } });
}

} // namespace

// Picks the handler by path, then by action. A known path with an unknown action still gets an
// answer, so the caller sees nullopt only for paths that don't belong here.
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
    // Answered with a refusal whatever the action, so the caller gets a readable message instead
    // of an unknown path.
    if (r.path == QLatin1String("/mobile_link.php"))
        return DemoReply::refused(QStringLiteral("The phone link is not available in the demo"));
    // Tells the caller that the path isn't one of these, which differs from a refusal, where the
    // request was understood and turned down.
    return std::nullopt;
}
