/*
 * Works out the texts, tones, order and checks for purchase returns from plain values, touching no
 * widget and keeping no state but the fixed list of reasons. The dialog sorts and labels the found
 * batches with it and lets refusal decide whether a return may be sent. refusal relies on
 * stockIdOf and quantityOf, and the dialog calls the same two for the values it sends, so the
 * checked numbers are the sent ones. The returns panel takes its summary and card texts from here.
 */
#include "return_rules.h"
#include "app_theme.h"

#include "pack_units.h"

#include "distributors/distributor_rules.h"

#include "formats.h"
#include "json_read.h"

#include <algorithm>
#include <cmath>

namespace ReturnRules
{

// Built on the first call and kept, so the reference stays valid. The drop-down follows this order
// and starts on the first entry, "expired".
const QList<Reason> &reasons()
{
    static const QList<Reason> r { { QStringLiteral("expired"), QStringLiteral("Expired") },
        { QStringLiteral("damaged"), QStringLiteral("Damaged") },
        { QStringLiteral("other"), QStringLiteral("Other") } };
    return r;
}

QString reasonTone(const QString &reason)
{
    if (reason == QLatin1String("expired"))
        return QStringLiteral("warning");
    if (reason == QLatin1String("damaged"))
        return QStringLiteral("error");
    return QStringLiteral("mutedText");
}

QColor reasonColor(const QString &reason)
{
    return AppTheme::role(AppTheme::current(), reasonTone(reason));
}

// An empty list still gives a line, with a count of 0 and a sum of 0.
QString summary(const QList<PurchaseReturn> &returns)
{
    double sum = 0;
    for (const PurchaseReturn &r : returns)
        sum += r.amount;
    return QString::number(returns.size()) + QStringLiteral(" debit note(s) \u2022 ") + fmtMoney(sum);
}

QString quantityLine(const PurchaseReturn &r)
{
    return QString::number(r.qty) + QStringLiteral(" \u00D7 ") + fmtAmount(r.rate);
}

QString detailLine(const PurchaseReturn &r)
{
    QString line = r.distributorName;
    // An empty batch number is treated like a missing one, so no bare "B:" is shown.
    if (r.batchNumber && !r.batchNumber->isEmpty())
        line += QStringLiteral(" \u2022 B:") + *r.batchNumber;
    if (r.returnDate)
        line += QStringLiteral(" \u2022 ") + fmtDate(*r.returnDate);
    return line;
}

QList<StockBatch> sortedByExpiry(const QList<StockBatch> &batches)
{
    // Dates written year first sort correctly as text: "2026-03-31" comes before "2028-06-30", and
    // both before "9999".
    const auto key = [](const StockBatch &b) {
        const QJsonValue v = b.value(QStringLiteral("expiry_date"));
        return v.isUndefined() || v.isNull() ? QStringLiteral("9999") : Json::textForm(v);
    };
    // Each key is worked out once here, not again at every comparison of the sort.
    QList<std::pair<QString, StockBatch>> keyed;
    keyed.reserve(batches.size());
    for (const StockBatch &b : batches)
        keyed.append({ key(b), b });
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<StockBatch> out;
    out.reserve(keyed.size());
    for (const auto &k : keyed)
        out.append(k.second);
    return out;
}

// A pack size of 0 or less counts as sold whole, like 1.
QString quantityWithUnits(int tabs, int unitsPerPack)
{
    return unitsPerPack > 1 ? formatStockLong(tabs, unitsPerPack) : QStringLiteral("%1 tabs").arg(tabs);
}

QString batchLine(const StockBatch &batch)
{
    const QJsonValue expiry = batch.value(QStringLiteral("expiry_date"));
    const QString expiryText = Json::textForm(expiry);
    // Only the first ten characters of the expiry are shown, which drops a time of day:
    // "2028-06-30 00:00:00" becomes "2028-06-30". A shorter text is shown whole.
    return QStringLiteral("B:") + batch.batchNumber().value_or(QStringLiteral("\u2014"))
        + QStringLiteral(" \u2022 Qty ") + quantityWithUnits(batch.currentQuantity(), batch.unitsPerPack())
        + QStringLiteral(" \u2022 Exp ") + (expiryText.size() >= 10 ? expiryText.left(10) : expiryText);
}

int stockIdOf(const StockBatch &batch)
{
    const QJsonValue v = batch.value(QStringLiteral("stock_id"));
    if (!v.isDouble())
        return 0;
    const double d = std::trunc(v.toDouble());
    // The range is tested before the cast, since converting a double beyond the int range is
    // undefined. 12.7 gives 12, while 0.9 and the text "12" give 0.
    return d >= 1 && d <= Json::kIntMax ? static_cast<int>(d) : 0;
}

// Unreadable text gives 0, which refusal rejects together with a typed 0.
int quantityOf(const QString &qtyText)
{
    return Json::parseIntText(qtyText.trimmed()).value_or(0);
}

QString refusal(const std::optional<StockBatch> &batch, const QString &qtyText)
{
    // Comes first because the later checks dereference the batch.
    if (!batch)
        return QStringLiteral("Pick a stock batch first");
    if (stockIdOf(*batch) <= 0)
        return QStringLiteral("Invalid stock row");
    const int qty = quantityOf(qtyText);
    if (qty <= 0)
        return QStringLiteral("Enter return quantity");
    // Returning the whole stock is allowed: of 25 tabs, 25 pass and 26 give "Only 25 in stock".
    if (qty > batch->currentQuantity())
        return QStringLiteral("Only ") + QString::number(batch->currentQuantity()) + QStringLiteral(" in stock");
    return QString();
}

QString debitToast(const QJsonObject &answer)
{
    const QJsonValue amount = answer.value(QStringLiteral("amount"));
    // A missing or non-numeric amount shows a debit of 0, so the clerk still learns that the
    // return was booked.
    return QStringLiteral("Returned \u2014 debit ") + fmtAmount(amount.isDouble() ? amount.toDouble() : 0.0);
}

} // namespace ReturnRules
