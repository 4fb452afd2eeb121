/*
 * Keeps a bill line as typed text and derives every figure from it on request, so half-typed input
 * is never lost or rewritten. Setters write to the shared row data and emit changed; the amounts,
 * validation and payload read the same data back. Unreadable numbers count as 0, which makes
 * validationError the place where a bad quantity shows up.
 */
#include "purchase_row.h"

#include "json_read.h"
#include "pack_units.h"
#include "purchase_math.h"

#include <cmath>

namespace
{

// Inclusive limit for bought strips and, separately, for free ones.
constexpr int kMaxStrips = 100000;

} // namespace

PurchaseRow::PurchaseRow(QObject *parent)
    : QObject(parent)
{
}

PurchaseRow::~PurchaseRow() = default;

void PurchaseRow::_set(QString &field, const QString &value)
{
    // An equal value is dropped silently, so a field that writes back what it just received from
    // changed does not set off another round.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void PurchaseRow::setExpiryDate(const std::optional<QDate> &v)
{
    // An invalid date is treated as none, so it is neither stored nor written out as text.
    const std::optional<QDate> next = v && v->isValid() ? v : std::nullopt;
    if (next == _expiryDate)
        return;
    _expiryDate = next;
    // The text form must follow the date before changed is emitted, because expiryIso, the payload
    // and drafts read the text and not the date.
    _data.expiryDate.reset();
    if (next) {
        _data.expiryDate = QStringLiteral("%1-%2-%3")
                               .arg(next->year())
                               .arg(next->month(), 2, 10, QLatin1Char('0'))
                               .arg(next->day(), 2, 10, QLatin1Char('0'));
    }
    emit changed();
}

void PurchaseRow::setGstPercent(double v)
{
    if (v == _data.gst)
        return;
    _data.gst = v;
    emit changed();
}

void PurchaseRow::setFreeQty(int v)
{
    if (v == _data.freeQty)
        return;
    _data.freeQty = v;
    emit changed();
}

void PurchaseRow::setDiscountPercent(double v)
{
    if (v == _data.discount)
        return;
    _data.discount = v;
    emit changed();
}

int PurchaseRow::quantity() const
{
    return Json::parseIntText(_data.qty).value_or(0);
}

double PurchaseRow::purchaseRate() const
{
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip)
    return Json::parseDoubleText(_data.rate).value_or(0.0);
}

double PurchaseRow::mrpRate() const
{
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip)
    return Json::parseDoubleText(_data.mrp).value_or(0.0);
}

int PurchaseRow::unitsPerPack() const
{
    // A typed count outside the range is ignored, not clamped: 0 or 5000 falls through to the pack
    // text.
    if (const auto typed = Json::parseIntText(_data.units); typed && *typed >= 1 && *typed <= kMaxUnitsPerPack)
        return *typed;
    // Must come before the pack text is parsed, or the millilitres of a bottle would be taken for
    // tabs.
    if (isLiquidPack(_data.pack))
        return 1;
    return parseUnitsFromPack(_data.pack);
}

double PurchaseRow::amount() const
{
    // Before tax, and free strips add nothing: 10 strips at 100 with a 10 percent discount give
    // 900. A zero or negative discount leaves the gross as it is.
    const double gross = quantity() * purchaseRate();
    if (_data.discount > 0)
        return gross * (1.0 - _data.discount / 100.0);
    return gross;
}

double PurchaseRow::ratePerTab() const
{
    const int units = unitsPerPack();
    // A strip of 15 at 45 gives 3 per tab. With one unit the strip price is the unit price, and
    // the test also keeps the divisor above 1.
    return units > 1 ? purchaseRate() / units : purchaseRate();
}

double PurchaseRow::mrpPerTab() const
{
    const int units = unitsPerPack();
    return units > 1 ? mrpRate() / units : mrpRate();
}

qint64 PurchaseRow::totalTabs() const
{
    // Widened before the addition so that large typed figures are summed and multiplied in 64
    // bits: 10 bought and 1 free strip of 15 give 165.
    return (static_cast<qint64>(quantity()) + _data.freeQty) * unitsPerPack();
}

std::optional<QString> PurchaseRow::validationError() const
{
    const QString name = _data.name.trimmed();
    // Checked first because the later messages quote the name.
    if (name.isEmpty())
        return QStringLiteral("Medicine name missing");
    const QString quoted = QStringLiteral("\u201C") % name;
    const int qty = quantity();
    // Also catches an empty or unreadable quantity, since that reads as 0.
    if (qty < 1)
        return quoted % QStringLiteral("\u201D: qty must be 1+ (whole strips)");
    if (qty > kMaxStrips)
        return quoted % QStringLiteral("\u201D: qty absurdly large");
    // An unreadable rate reads as 0 and therefore passes, as does a true zero.
    if (purchaseRate() < 0)
        return quoted % QStringLiteral("\u201D: rate cannot be negative");
    if (mrpRate() < 0)
        return quoted % QStringLiteral("\u201D: MRP cannot be negative");
    if (_data.freeQty < 0)
        return quoted % QStringLiteral("\u201D: free qty cannot be negative");
    // Free strips enter stock like bought ones; the same bound keeps a slip
    // of the finger (a barcode scanned into the field) out of the stock.
    if (_data.freeQty > kMaxStrips)
        return quoted % QStringLiteral("\u201D: free qty absurdly large");
    // A discount beyond the whole price would make the line pay the pharmacy.
    if (!std::isfinite(_data.discount) || _data.discount > 100)
        return quoted % QStringLiteral("\u201D: discount cannot exceed 100%");
    return std::nullopt;
}

OrderedJson PurchaseRow::toPayload() const
{
    // Sends the derived numbers in place of the typed texts and does not validate, so an
    // unreadable quantity would go out as 0. The barcode is not part of it.
    OrderedJson o = OrderedJson::object({
        { QStringLiteral("item_name"), _data.name.trimmed() },
        { QStringLiteral("quantity"), quantity() },
        { QStringLiteral("purchase_rate"), purchaseRate() },
        { QStringLiteral("sales_price"), mrpRate() },
        { QStringLiteral("batch_number"), _data.batch.trimmed() },
        { QStringLiteral("manufacturer"), _data.company.trimmed() },
        { QStringLiteral("category"), _data.category },
        { QStringLiteral("pack_size"), _data.pack.trimmed() },
        { QStringLiteral("units_per_pack"), unitsPerPack() },
        { QStringLiteral("gst_percent"), _data.gst },
        { QStringLiteral("free_qty"), _data.freeQty },
        { QStringLiteral("scheme"), _data.scheme.trimmed() },
        { QStringLiteral("discount_percent"), _data.discount },
    });
    // Without an expiry the key is left out altogether instead of being sent empty.
    if (const auto iso = expiryIso())
        o.insert(QStringLiteral("expiry_date"), *iso);
    return o;
}

void PurchaseRow::setData(const PurchaseRowData &d)
{
    // Goes through the setters, so each field that differs emits its own changed and a listener
    // can see the row partly filled.
    setNameText(d.name);
    setCompanyText(d.company);
    setBatchText(d.batch);
    setPackText(d.pack);
    setRateText(d.rate);
    setMrpText(d.mrp);
    setQtyText(d.qty);
    setUnitsText(d.units);
    setBarcodeText(d.barcode);
    setCategory(d.category);
    setGstPercent(d.gst);
    setFreeQty(d.freeQty);
    setScheme(d.scheme);
    setDiscountPercent(d.discount);
    // Parsing brings every readable form to one: "07/2028" is kept as 2028-07-31. Without an
    // expiry in the data, the row's present one stays.
    if (d.expiryDate)
        setExpiryDate(parseExpiry(*d.expiryDate));
}
