#include "purchase_row.h"

#include "json_read.h"
#include "pack_units.h"

#include <cmath>

namespace
{

constexpr int kMaxStrips = 100000;

} // namespace

PurchaseRow::PurchaseRow(QObject *parent)
    : QObject(parent)
{
}

PurchaseRow::~PurchaseRow() = default;

void PurchaseRow::_set(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void PurchaseRow::setExpiryDate(const std::optional<QDate> &v)
{
    const std::optional<QDate> next = v && v->isValid() ? v : std::nullopt;
    if (next == _expiryDate)
        return;
    _expiryDate = next;
    emit changed();
}

void PurchaseRow::setGstPercent(double v)
{
    if (v == _gstPercent)
        return;
    _gstPercent = v;
    emit changed();
}

void PurchaseRow::setFreeQty(int v)
{
    if (v == _freeQty)
        return;
    _freeQty = v;
    emit changed();
}

void PurchaseRow::setDiscountPercent(double v)
{
    if (v == _discountPercent)
        return;
    _discountPercent = v;
    emit changed();
}

int PurchaseRow::quantity() const
{
    return Json::parseIntText(_qty).value_or(0);
}

double PurchaseRow::purchaseRate() const
{
    return Json::parseDoubleText(_rate).value_or(0.0);
}

double PurchaseRow::mrpRate() const
{
    return Json::parseDoubleText(_mrp).value_or(0.0);
}

int PurchaseRow::unitsPerPack() const
{
    if (const auto typed = Json::parseIntText(_units); typed && *typed >= 1 && *typed <= kMaxUnitsPerPack)
        return *typed;
    if (isLiquidPack(_pack))
        return 1;
    return parseUnitsFromPack(_pack);
}

double PurchaseRow::amount() const
{
    const double gross = quantity() * purchaseRate();
    if (_discountPercent > 0)
        return gross * (1.0 - _discountPercent / 100.0);
    return gross;
}

double PurchaseRow::ratePerTab() const
{
    const int units = unitsPerPack();
    return units > 1 ? purchaseRate() / units : purchaseRate();
}

double PurchaseRow::mrpPerTab() const
{
    const int units = unitsPerPack();
    return units > 1 ? mrpRate() / units : mrpRate();
}

qint64 PurchaseRow::totalTabs() const
{
    return (static_cast<qint64>(quantity()) + _freeQty) * unitsPerPack();
}

std::optional<QString> PurchaseRow::expiryIso() const
{
    if (!_expiryDate)
        return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(_expiryDate->year())
        .arg(_expiryDate->month(), 2, 10, QLatin1Char('0'))
        .arg(_expiryDate->day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> PurchaseRow::validationError() const
{
    const QString name = _name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Medicine name missing");
    const QString quoted = QStringLiteral("\u201C") % name;
    const int qty = quantity();
    if (qty < 1)
        return quoted % QStringLiteral("\u201D: qty must be 1+ (whole strips)");
    if (qty > kMaxStrips)
        return quoted % QStringLiteral("\u201D: qty absurdly large");
    if (purchaseRate() < 0)
        return quoted % QStringLiteral("\u201D: rate cannot be negative");
    if (mrpRate() < 0)
        return quoted % QStringLiteral("\u201D: MRP cannot be negative");
    if (_freeQty < 0)
        return quoted % QStringLiteral("\u201D: free qty cannot be negative");
    // Free strips enter stock like bought ones; the same bound keeps a slip
    // of the finger (a barcode scanned into the field) out of the stock.
    if (_freeQty > kMaxStrips)
        return quoted % QStringLiteral("\u201D: free qty absurdly large");
    // A discount beyond the whole price would make the line pay the pharmacy.
    if (!std::isfinite(_discountPercent) || _discountPercent > 100)
        return quoted % QStringLiteral("\u201D: discount cannot exceed 100%");
    return std::nullopt;
}

OrderedJson PurchaseRow::toPayload() const
{
    OrderedJson o = OrderedJson::object({
        { QStringLiteral("item_name"), _name.trimmed() },
        { QStringLiteral("quantity"), quantity() },
        { QStringLiteral("purchase_rate"), purchaseRate() },
        { QStringLiteral("sales_price"), mrpRate() },
        { QStringLiteral("batch_number"), _batch.trimmed() },
        { QStringLiteral("manufacturer"), _company.trimmed() },
        { QStringLiteral("category"), _category },
        { QStringLiteral("pack_size"), _pack.trimmed() },
        { QStringLiteral("units_per_pack"), unitsPerPack() },
        { QStringLiteral("gst_percent"), _gstPercent },
        { QStringLiteral("free_qty"), _freeQty },
        { QStringLiteral("scheme"), _scheme.trimmed() },
        { QStringLiteral("discount_percent"), _discountPercent },
    });
    if (const auto iso = expiryIso())
        o.insert(QStringLiteral("expiry_date"), *iso);
    return o;
}
