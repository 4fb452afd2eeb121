/*
 * Does the arithmetic of one sale line, counted in tabs or in strips. fillFromStock sets batch,
 * pack size, unit and price together, and setUnit and editMrp change the price afterwards.
 * Quantities and amounts are not stored but computed from the text fields on each call. toPayload
 * finally expresses quantity and price per tab for the request.
 */
#include "sale_row.h"

#include "sale_math.h"
#include "sale_readers.h"

#include "clean_text.h"
#include "json_read.h"
#include "pack_units.h"
#include "purchase_math.h"

#include <QDateTime>

using namespace Sales;

double SaleRow::unitMrp() const
{
    // mrpText is public, so the text is compared as well: after a direct change to it, the kept
    // price no longer applies and the text is parsed.
    if (_exactMrp && mrpText == _exactMrpText)
        return *_exactMrp;
    return parseAmountText(mrpText).value_or(0);
}

double SaleRow::mrpPerTab() const
{
    const double m = unitMrp();
    if (unit == QLatin1String("strip") && unitsPerPack >= 2)
        return m / unitsPerPack;
    return m;
}

int SaleRow::displayQty() const
{
    return Json::parseIntText(qtyText).value_or(0);
}

qint64 SaleRow::qtyTabs() const
{
    // Three strips of 10 give 30 tabs. An unreadable quantity reads as 0 and gives 0 tabs, which
    // exceedsStock does not count as too many.
    const qint64 q = displayQty();
    if (q < 1)
        return 0;
    if (isStrip())
        return q * unitsPerPack;
    return q;
}

double SaleRow::lineTotal() const
{
    // Only the product is rounded: 300 tabs at an exact 10/3 give 1000, where the field's "3.3333"
    // would give 999.99.
    return _r2(static_cast<double>(displayQty()) * unitMrp());
}

bool SaleRow::exceedsStock() const
{
    const qint64 tabs = qtyTabs();
    return stockId > 0 && tabs > 0 && availableTabs < tabs;
}

QString SaleRow::availableLabel() const
{
    return formatStockLong(availableTabs, unitsPerPack);
}

void SaleRow::fillFromStock(const QJsonObject &stock)
{
    stockId = _asInt(stock.value(QStringLiteral("stock_id")));
    // Shown in the line's field only: the sale names its stock by id.
    nameText = CleanText::line(Json::textForm(stock.value(QStringLiteral("item_name"))));
    batchText = Json::textForm(stock.value(QStringLiteral("batch_number")));
    availableTabs = _asInt(stock.value(QStringLiteral("current_quantity")));
    // An absent key and a null one are treated alike; with neither pack size present, the batch
    // counts as single tabs.
    QJsonValue pack = stock.value(QStringLiteral("units_per_pack"));
    if (pack.isUndefined() || pack.isNull())
        pack = stock.value(QStringLiteral("purchase_units_per_pack"));
    if (pack.isUndefined() || pack.isNull())
        pack = QJsonValue(1);
    unitsPerPack = unitsPerPackFrom(pack);
    unit = unitsPerPack < 2 ? QStringLiteral("tab") : QStringLiteral("strip");
    const double price = _asDouble(stock.value(QStringLiteral("sales_price")));
    // A price of 0 or less leaves the field empty. The kept price is replaced in either case, so
    // none from an earlier batch remains.
    mrpText = price > 0 ? _numStr(price) : QString();
    _exactMrp = price > 0 ? std::optional<double>(price) : std::nullopt;
    _exactMrpText = mrpText;
    gstPercent = _asDouble(stock.value(QStringLiteral("gst_percent")));
    expiry = _parseExpiryDate(stock.value(QStringLiteral("expiry_date")));
    if (displayQty() < 1)
        qtyText = QStringLiteral("1");
}

void SaleRow::setUnit(const QString &u)
{
    if (u != QLatin1String("tab") && u != QLatin1String("strip"))
        return;
    if (u == QLatin1String("strip") && unitsPerPack <= 1)
        return;
    // Without this return, choosing the same unit again would rescale the price a second time.
    if (u == unit)
        return;
    // Read before the text and the kept price are overwritten below, since unitMrp uses both. An
    // empty price reads as 0 and comes back as "0".
    const double m = unitMrp();
    double next = m;
    if (unit == QLatin1String("strip"))
        next = unitsPerPack >= 1 ? m / unitsPerPack : m;
    else
        next = m * unitsPerPack;
    mrpText = _numStr(next);
    _exactMrp = next;
    _exactMrpText = mrpText;
    unit = u;
}

void SaleRow::editMrp(const QString &text)
{
    mrpText = text;
    // This matters even when the typed text equals the last one written: "3.3333" typed by hand
    // means exactly that, not 10/3.
    _exactMrp.reset();
    _exactMrpText.clear();
}

OrderedJson SaleRow::toPayload() const
{
    const qint64 tabs = qtyTabs();
    // Two strips of 10 at 25 each go out as 20 tabs at 2.5, with a display_qty of 2.
    return OrderedJson::object({
        {QStringLiteral("stock_id"), stockId},
        {QStringLiteral("qty"), tabs},
        {QStringLiteral("qty_tabs"), tabs},
        {QStringLiteral("mrp"), mrpPerTab()},
        {QStringLiteral("gst_percent"), gstPercent},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("display_qty"), displayQty()},
        {QStringLiteral("units_per_pack"), unitsPerPack},
    });
}

std::optional<QDate> _parseExpiryDate(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString text = Json::textForm(value).trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    const QDateTime spaced = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (spaced.isValid())
        return spaced.date();
    // Reached only by text that no date or date-time format above could read, such as a month and
    // year without a day.
    return parseExpiry(text);
}
