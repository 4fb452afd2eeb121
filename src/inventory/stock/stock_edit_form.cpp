/*
 * Converts between the edit form's texts and the values of the request. buildStockEdit checks
 * field by field and stops at the first refusal, with error set and fields not yet filled, so a
 * caller must test error before using the rest. amountFieldText goes the other way, from a stored
 * amount to the text of an input.
 */
#include "stock_edit_form.h"

#include "pack_units.h"
#include "stock_rules.h"

#include "json_read.h"

#include <QCoreApplication>

#include <cmath>

namespace
{

// Free functions have no tr() of their own, so the translation context is named here; the texts
// are looked up under exactly this name.
QString tr(const char *text)
{
    return QCoreApplication::translate("StockDialogs", text);
}

/// None for an empty field; the refusal for one that is not an amount in range.
std::optional<double> amountOrRefuse(const QString &text, double max, QString *error, const QString &message)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip), or a GST percent
    const std::optional<double> v = Json::parseDoubleText(t);
    // The number is returned even when refused: "-3" sets error and still gives -3. Callers
    // therefore test error before they use the value.
    if (!v || *v < 0 || *v > max)
        *error = message;
    return v;
}

} // namespace

StockEditOutcome buildStockEdit(const StockEditInput &in)
{
    StockEditOutcome out;
    const QString name = in.name.trimmed();
    if (name.isEmpty()) {
        out.error = tr("Medicine name is required");
        return out;
    }
    // -1 stands for empty or unreadable text, which keeps 0 a valid quantity.
    const int qty = Json::parseIntText(in.quantity.trimmed()).value_or(-1);
    if (qty < 0) {
        out.error = tr("Enter a valid quantity (in TABS)");
        return out;
    }
    if (qty > StockRules::kMaxStockTabs) {
        out.error = tr("Quantity cannot exceed %1 tabs").arg(StockRules::kMaxStockTabs);
        return out;
    }
    const int units = Json::parseIntText(in.unitsPerPack.trimmed()).value_or(0);
    if (units < 1 || units > kMaxUnitsPerPack) {
        out.error = tr("Tabs/Strip must be 1–1000 (1 = bottle/syrup)");
        return out;
    }
    // HUGE_VAL means no upper limit; only GST below has one.
    const std::optional<double> rate
        = amountOrRefuse(in.rate, HUGE_VAL, &out.error, tr("Rate/strip must be a number of 0 or more, such as 12.50"));
    if (!out.error.isEmpty())
        return out;
    const std::optional<double> mrp
        = amountOrRefuse(in.mrp, HUGE_VAL, &out.error, tr("MRP/strip must be a number of 0 or more, such as 12.50"));
    if (!out.error.isEmpty())
        return out;
    const std::optional<double> gst
        = amountOrRefuse(in.gst, 100, &out.error, tr("GST % must be a number from 0 to 100"));
    if (!out.error.isEmpty())
        return out;

    // The batch number goes in even when empty, unlike the texts further down, so clearing it
    // reaches the request.
    OrderedJson f = OrderedJson::object({ { QStringLiteral("stock_id"), in.stockId },
        { QStringLiteral("item_name"), name }, { QStringLiteral("batch_number"), in.batch.trimmed() },
        { QStringLiteral("current_quantity"), qty }, { QStringLiteral("units_per_pack"), units } });
    if (in.expiry)
        f.insert(QStringLiteral("expiry_date"), in.expiry->toString(QStringLiteral("yyyy-MM-dd")));
    if (rate)
        f.insert(QStringLiteral("purchase_rate"), *rate);
    if (mrp)
        f.insert(QStringLiteral("sales_price"), *mrp);
    if (gst)
        f.insert(QStringLiteral("gst_percent"), *gst);
    const auto text = [&f](const char *key, const QString &value) {
        const QString t = value.trimmed();
        if (!t.isEmpty())
            f.insert(QLatin1String(key), t);
    };
    text("manufacturer", in.manufacturer);
    text("category", in.category);
    text("pack_size", in.pack);
    text("barcode", in.barcode);
    out.fields = f;
    out.quantity = qty;
    return out;
}

QString amountFieldText(const QJsonValue &value)
{
    const double v = Json::toDouble(value);
    if (v == 0)
        return QString();
    // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow. From
    // there on the two-decimal form is used.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 2);
}
