/*
 * Interprets raw backend rows for the reprint list: their keys, quantities, codes, subtitle and
 * starting sticker count. The functions keep no state and read the row afresh on each call. Where
 * stock rows and bill lines differ, the caller's `kind` picks the reading, so the same kind must
 * be passed for a row throughout.
 */
#include "reprint_rows.h"

#include "json_read.h"
#include "pack_units.h"
#include "sticker_count.h"

#include <algorithm>

namespace
{

QString count(int n, const QString &one, const QString &many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

} // namespace

namespace ReprintRows
{

int rowKey(const QJsonObject &row, Kind kind)
{
    if (kind == Kind::StockRow)
        return Json::toInt(row.value(QStringLiteral("stock_id")));
    // Stock 45 gets key 45 and purchase 45 gets key -45, so one hash can hold the counts of both
    // modes.
    return -Json::toInt(row.value(QStringLiteral("purchase_id")));
}

int tabs(const QJsonObject &row)
{
    return Json::parseIntText(Json::textForm(row.value(QStringLiteral("current_quantity")))).value_or(0);
}

int unitsPerPack(const QJsonObject &row)
{
    const QJsonValue direct = row.value(QStringLiteral("units_per_pack"));
    // The fallback applies when the key is absent; a null "units_per_pack" is still passed on as
    // it is.
    return unitsPerPackFrom(direct.isUndefined() ? row.value(QStringLiteral("purchase_units_per_pack")) : direct);
}

int billedStrips(const QJsonObject &row)
{
    return Json::toInt(row.value(QStringLiteral("quantity")));
}

int freeStrips(const QJsonObject &row)
{
    return Json::toInt(row.value(QStringLiteral("free_qty")));
}

bool canTick(const QJsonObject &row, Kind kind)
{
    return kind == Kind::StockRow ? tabs(row) >= 1 : billedStrips(row) >= 1;
}

QString code(const QJsonObject &row)
{
    return Json::textForm(row.value(QStringLiteral("barcode")));
}

bool hasCode(const QJsonObject &row)
{
    return !code(row).trimmed().isEmpty();
}

QString itemName(const QJsonObject &row)
{
    return Json::textForm(row.value(QStringLiteral("item_name")));
}

QString subtitle(const QJsonObject &row, Kind kind)
{
    const QJsonValue batchValue = row.value(QStringLiteral("batch_number"));
    // A missing or null batch shows as a dash, while an empty text stays empty after "B:".
    const QString batch
        = batchValue.isUndefined() || batchValue.isNull() ? QStringLiteral("\u2014") : Json::textForm(batchValue);
    const QString sep = QStringLiteral(" \u2022 ");
    QString out = QStringLiteral("B:") + batch + sep;
    if (kind == Kind::StockRow) {
        out += formatStockShort(tabs(row), unitsPerPack(row)) + QStringLiteral(" tabs");
    } else {
        // A bill line reads like "B:AB1 • 3 strips billed • Inv 77 • no code — will generate"; the
        // invoice part is left out when empty.
        const int strips = billedStrips(row);
        out += count(strips, QStringLiteral("strip"), QStringLiteral("strips")) + QStringLiteral(" billed");
        const QString invoice = Json::textForm(row.value(QStringLiteral("invoice_no")));
        if (!invoice.isEmpty())
            out += sep + QStringLiteral("Inv ") + invoice;
    }
    return out + sep + (hasCode(row) ? code(row) : QStringLiteral("no code \u2014 will generate"));
}

int defaultCopies(const QJsonObject &row, Kind kind)
{
    if (kind == Kind::BillLine)
        return billItemCopies(row);
    const int t = tabs(row);
    const int n = unitsPerPack(row);
    // With 25 tabs in packs of 10 this gives 2, and 7 tabs give 0, which becomes 1 below. Testing
    // `n <= 1` first also keeps a zero pack size out of the division.
    const int copies = n <= 1 ? t : t / n;
    return copies > 0 ? copies : 1;
}

} // namespace ReprintRows

int billItemCopies(const QJsonObject &line)
{
    // Added as long long, since two large int quantities could overflow an int. 600 billed and 500
    // free give 1100, held to 999.
    const long long sum = static_cast<long long>(ReprintRows::billedStrips(line)) + ReprintRows::freeStrips(line);
    return sum >= 1 ? static_cast<int>(std::min<long long>(sum, kMaxStickerCount)) : 1;
}
