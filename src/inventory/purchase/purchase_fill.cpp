/*
 * Copies values from stored bill lines, a barcode match and the stock history into a PurchaseRow,
 * and reads the answer of a save into label data. The sources differ in what they may overwrite: a
 * bill line is written into a blank row, a barcode match replaces a part wherever it has text, and
 * the history touches only parts that are still open. Money amounts become text through numStr on
 * the way. After a save, purchaseIds and labels work as a pair, joined by position alone.
 */
#include "purchase_fill.h"

#include "json_read.h"
#include "purchase_math.h"
#include "purchase_row.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace PurchaseFill
{

namespace
{

/// The first present value among the keys (absent and null count as missing).
QJsonValue firstOf(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    // The order of the keys is their rank: when "quantity" and "qty" are both present, "quantity"
    // wins and "qty" is not read.
    for (const char *k : keys) {
        const QString key = QString::fromLatin1(k);
        if (Json::isPresent(o, key))
            return o.value(key);
    }
    return QJsonValue(QJsonValue::Undefined);
}

QString textOf(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    return Json::textForm(firstOf(o, keys)).trimmed();
}

/// An integer unchanged, else the text read as an integer, else 0.
int intOf(const QJsonValue &v)
{
    return Json::toInt(v);
}

// Zero or less becomes blank text, which wantsHistory and fromHistory count as open; a written "0"
// would count as filled.
QString moneyText(double v)
{
    return v > 0 ? numStr(v) : QString();
}

} // namespace

QString notEditableMessage()
{
    return QStringLiteral("This bill can't be edited here: some of its lines have no purchase id. "
                          "Use Duplicate to enter it as a new bill.");
}

QString noInvoiceMessage()
{
    return QStringLiteral("A bill without an invoice number can't be edited; use Duplicate instead.");
}

QString numStr(double v)
{
    // The bound keeps the cast well inside qint64, since casting a double that doesn't fit is
    // undefined behaviour. Infinity, NaN and larger whole numbers take the two-decimal form below.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'f', 2);
}

int purchaseIdOf(const QJsonObject &item)
{
    // Negative ids fold into 0, so callers have a single unusable value to test for.
    return std::max(0, intOf(item.value(QStringLiteral("purchase_id"))));
}

bool linesEditable(const QList<QJsonObject> &items)
{
    // std::all_of is true for an empty list, so a bill without lines has to be turned down
    // separately.
    return !items.isEmpty()
        && std::all_of(items.begin(), items.end(), [](const QJsonObject &i) { return purchaseIdOf(i) > 0; });
}

std::optional<QDate> billDate(const QString &purchaseDate)
{
    // Trimming comes before the cut, otherwise leading blanks would use up some of the ten
    // characters and the date would lose its end.
    const QDate d = QDate::fromString(purchaseDate.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

void fromBillItem(PurchaseRow &row, const QJsonObject &item)
{
    row.setNameText(textOf(item, { "item_name" }));
    row.setCompanyText(textOf(item, { "manufacturer", "company" }));
    row.setBatchText(textOf(item, { "batch_number", "batch" }));
    row.setPackText(textOf(item, { "pack_size", "pack" }));
    row.setCategory(textOf(item, { "category" }));
    row.setBarcodeText(textOf(item, { "barcode" }));

    const QJsonValue qty = firstOf(item, { "quantity", "qty" });
    // A number is truncated, a text is parsed, and the quantity stays 1 when neither gives a
    // result.
    int q = 1;
    if (qty.isDouble())
        q = Json::toIntTruncated(qty);
    else if (const auto parsed = Json::parseIntText(Json::textForm(qty)))
        q = *parsed;
    row.setQtyText(QString::number(q));

    const int units = intOf(firstOf(item, { "units_per_pack", "purchase_units_per_pack" }));
    row.setUnitsText(units < 1 ? QString() : QString::number(units));

    row.setRateText(moneyText(Json::toDouble(firstOf(item, { "purchase_rate", "rate" }))));
    row.setMrpText(moneyText(Json::toDouble(firstOf(item, { "sales_price", "mrp" }))));
    // The row keeps the GST it already has unless the line holds one above zero; the discount
    // below follows the same rule.
    if (const double gst = Json::toDouble(firstOf(item, { "gst_percent", "gst" })); gst > 0)
        row.setGstPercent(gst);
    row.setFreeQty(intOf(firstOf(item, { "free_qty" })));
    row.setScheme(textOf(item, { "scheme" }));
    if (const double disc = Json::toDouble(firstOf(item, { "discount_percent", "discount" })); disc > 0)
        row.setDiscountPercent(disc);
    if (const QString exp = textOf(item, { "expiry_date", "exp" }); !exp.isEmpty()) {
        // An expiry text that cannot be parsed leaves the row's expiry as it was.
        if (const auto d = parseExpiry(exp))
            row.setExpiryDate(d);
    }
}

void fromLookup(PurchaseRow &row, const BarcodeLookupResult &lookup)
{
    // Takes the setter as a member pointer so that one blank check serves all four texts. A blank
    // in the answer leaves the row's text alone, while a non-blank one replaces what is there.
    const auto put = [&row](void (PurchaseRow::*setter)(const QString &), const QString &value) {
        const QString v = value.trimmed();
        if (!v.isEmpty())
            (row.*setter)(v);
    };
    put(&PurchaseRow::setNameText, lookup.medicineName());
    put(&PurchaseRow::setCompanyText, lookup.manufacturer());
    put(&PurchaseRow::setCategory, lookup.category());
    put(&PurchaseRow::setBatchText, lookup.batch());
    if (const auto d = parseExpiry(lookup.expText().trimmed()))
        row.setExpiryDate(d);
}

bool wantsHistory(const PurchaseRow &row)
{
    if (row.nameText().trimmed().isEmpty())
        return false;
    // Units are left out on purpose of this test: a row with these four parts filled returns false
    // even when its units are blank, although fromHistory can fill units once it runs.
    const bool allFilled = !row.rateText().trimmed().isEmpty() && !row.mrpText().trimmed().isEmpty()
        && !row.batchText().trimmed().isEmpty() && row.expiryDate().has_value();
    return !allFilled;
}

bool fromHistory(PurchaseRow &row, const QList<StockBatch> &batches)
{
    const QString name = row.nameText().trimmed();
    if (name.isEmpty())
        return false;
    // Only the first batch with this name is used. A value missing from it stays open in the row;
    // later batches of the same name are not searched for it.
    const auto it = std::find_if(batches.begin(), batches.end(),
        [&name](const StockBatch &b) { return b.itemName().trimmed().compare(name, Qt::CaseInsensitive) == 0; });
    if (it == batches.end())
        return false;
    const QJsonObject &json = it->json();
    bool filled = false;
    if (row.rateText().trimmed().isEmpty()) {
        if (const double v = Json::toDouble(json.value(QStringLiteral("purchase_rate"))); v > 0) {
            row.setRateText(numStr(v));
            filled = true;
        }
    }
    if (row.mrpText().trimmed().isEmpty()) {
        if (const double v = Json::toDouble(json.value(QStringLiteral("sales_price"))); v > 0) {
            row.setMrpText(numStr(v));
            filled = true;
        }
    }
    if (row.batchText().trimmed().isEmpty()) {
        if (const QString b = Json::textForm(json.value(QStringLiteral("batch_number"))).trimmed(); !b.isEmpty()) {
            row.setBatchText(b);
            filled = true;
        }
    }
    const QString units = row.unitsText().trimmed();
    // A "1" counts as open like a blank does, so a history value of 10 turns "1" into "10". Any
    // other entry is kept.
    if (units.isEmpty() || units == QLatin1String("1")) {
        const QJsonValue direct = json.value(QStringLiteral("units_per_pack"));
        // The second key is read only when the first is absent altogether; unlike in firstOf, a
        // null under the first key does not lead on to the second.
        const int v = intOf(direct.isUndefined() ? json.value(QStringLiteral("purchase_units_per_pack")) : direct);
        if (v > 0) {
            row.setUnitsText(QString::number(v));
            filled = true;
        }
    }
    if (!row.expiryDate()) {
        if (const auto d = parseExpiry(Json::textForm(json.value(QStringLiteral("expiry_date"))).trimmed())) {
            row.setExpiryDate(d);
            filled = true;
        }
    }
    return filled;
}

QList<int> purchaseIds(const QJsonObject &answer)
{
    QList<int> out;
    // Entries that are not numbers are skipped, which shortens the list; labels then sees a count
    // that differs from the rows and returns nothing.
    for (const QJsonValue &v : answer.value(QStringLiteral("purchase_ids")).toArray()) {
        if (v.isDouble())
            out.append(Json::toIntTruncated(v));
    }
    return out;
}

int importedCount(const QJsonObject &answer, int fallback)
{
    const QJsonValue v = answer.value(QStringLiteral("imported"));
    return v.isDouble() ? Json::toIntTruncated(v) : fallback;
}

QList<ReceivedLabel> labels(const QList<const PurchaseRow *> &savedRows, const QList<int> &ids)
{
    QList<ReceivedLabel> out;
    // Ids are matched to rows by position, so with unequal counts a label could carry another
    // line's id. No labels at all is the chosen result.
    if (ids.size() != savedRows.size())
        return out;
    for (qsizetype i = 0; i < savedRows.size(); ++i) {
        const PurchaseRow &row = *savedRows[i];
        ReceivedLabel l;
        l.purchaseId = ids[i];
        l.itemName = row.nameText().trimmed();
        l.salesPrice = row.mrpRate();
        l.batchNumber = row.batchText().trimmed();
        l.expiryDate = row.expiryIso().value_or(QString());
        // Free packs get stickers too: 10 bought and 2 free give 12 copies. The sum is made in 64
        // bits so it cannot overflow an int, then held to 1 to 999, so 0 gives 1 and 1200 gives
        // 999.
        l.copies = static_cast<int>(std::clamp<qint64>(qint64(row.quantity()) + row.freeQty(), 1, 999));
        out.append(l);
    }
    return out;
}

} // namespace PurchaseFill
