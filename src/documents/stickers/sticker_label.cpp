/*
 * Turns backend rows into sticker labels, words the batch and expiry line, and multiplies labels
 * into one entry per sticker. All three ways of reading a row end in the same JSON reader, so
 * batches and bill items follow the same rules. The batch line has a full form and a fitted form
 * that shortens the batch number until the caller's measure accepts it.
 */
#include "sticker_label.h"

#include "json_read.h"
#include "purchase_bill_item.h"
#include "stock_batch.h"

#include <algorithm>

namespace
{

constexpr int kMaxCopies = 999;

/// A text key: missing or null give "", another JSON kind makes the row unreadable.
std::optional<QString> textKey(const QJsonObject &row, const QString &key)
{
    const QJsonValue v = row.value(key);
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

} // namespace

StickerLabel::StickerLabel(int purchaseId, QString itemName, double salesPrice, QString barcode, QString batchNumber,
    QString expiryDate, int copies)
    : _purchaseId(purchaseId)
    , _itemName(std::move(itemName))
    , _salesPrice(salesPrice)
    , _barcode(std::move(barcode))
    , _batchNumber(std::move(batchNumber))
    , _expiryDate(std::move(expiryDate))
    , _copies(copies)
{
}

std::optional<StickerLabel> StickerLabel::fromStock(const QJsonObject &row)
{
    const auto name = textKey(row, QStringLiteral("item_name"));
    const auto batch = textKey(row, QStringLiteral("batch_number"));
    const auto expiry = textKey(row, QStringLiteral("expiry_date"));
    const auto code = textKey(row, QStringLiteral("barcode"));
    // Missing texts arrive here as empty strings; a missing optional means a key of the wrong JSON
    // kind, and one such key rejects the row.
    if (!name || !batch || !expiry || !code)
        return std::nullopt;
    return StickerLabel(Json::toInt(row.value(QStringLiteral("purchase_id"))), *name,
        Json::toDouble(row.value(QStringLiteral("sales_price"))), *code, *batch, *expiry, 1);
}

std::optional<StickerLabel> StickerLabel::fromStock(const StockBatch &batch)
{
    return fromStock(batch.json());
}

std::optional<StickerLabel> StickerLabel::fromStock(const PurchaseBillItem &item)
{
    return fromStock(item.json());
}

QString StickerLabel::_shownExpiry() const
{
    QString expiry = _expiryDate.trimmed();
    if (expiry.size() >= 7) {
        // Cutting to 10 characters drops a time, so "2026-03-31 00:00:00" splits into three parts
        // and gives "03/2026". "2026-03" has two parts and stays as it is.
        const QStringList parts = expiry.left(10).split(QLatin1Char('-'));
        if (parts.size() == 3)
            expiry = parts.at(1) + QLatin1Char('/') + parts.at(0);
    }
    return expiry;
}

QString StickerLabel::batchLine(const std::function<bool(const QString &)> &fits) const
{
    const QString full = batchLine();
    const QString batch = _batchNumber.trimmed();
    if (fits(full) || batch.isEmpty())
        return full;
    const QString expiry = _shownExpiry();
    const QString tail = expiry.isEmpty() ? QString() : QStringLiteral(" \u2022 E:") + expiry;
    // Starts one character short, because the ellipsis stands for at least one dropped. "AB123" is
    // tried as "AB12…", "AB1…" and so on down to "A…".
    for (qsizetype n = batch.size() - 1; n >= 1; --n) {
        // Cutting after a high surrogate would split a character stored as two UTF-16 units, so
        // that length is skipped.
        if (batch.at(n - 1).isHighSurrogate())
            continue;
        const QString line = QStringLiteral("B:") + batch.left(n) + QChar(0x2026) + tail;
        if (fits(line))
            return line;
    }
    // These last forms are returned without asking `fits`, so the caller may still get a line that
    // is too wide.
    if (expiry.isEmpty())
        return QStringLiteral("B:") + QChar(0x2026);
    return QStringLiteral("E:") + expiry;
}

QString StickerLabel::batchLine() const
{
    const QString batch = _batchNumber.trimmed();
    const QString expiry = _shownExpiry();
    if (batch.isEmpty() && expiry.isEmpty())
        return QString();
    if (batch.isEmpty())
        return QStringLiteral("E:") + expiry;
    if (expiry.isEmpty())
        return QStringLiteral("B:") + batch;
    return QStringLiteral("B:") + batch + QStringLiteral(" \u2022 E:") + expiry;
}

QList<StickerLabel> expandCopies(const QList<StickerCopies> &entries)
{
    QList<StickerLabel> out;
    for (const StickerCopies &e : entries) {
        // An entry with count 0 and a label with copies 3 gives 3 stickers; if the label's copies
        // are below 1 too, it gives 1.
        int n = e.copies;
        if (n < 1)
            n = e.label.copies();
        if (n < 1)
            n = 1;
        n = std::min(n, kMaxCopies);
        const StickerLabel &l = e.label;
        // The copy is rebuilt with copies 1, so expanding the result again with count 0 would not
        // multiply it.
        const StickerLabel one(
            l.purchaseId(), l.itemName(), l.salesPrice(), l.barcode(), l.batchNumber(), l.expiryDate(), 1);
        for (int i = 0; i < n; ++i)
            out.append(one);
    }
    return out;
}
