#include "demo_stock_index.h"

#include <QJsonDocument>

#include <algorithm>
#include <numeric>

namespace {

const QString kName = QStringLiteral("item_name");
const QString kExpiry = QStringLiteral("expiry_date");

} // namespace

const QList<qsizetype> &DemoStockIndex::order(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames)
{
    // A changed count means the stock was written behind the server's back: never trust positions then.
    if (!_valid || _builtFor != stock.size())
        _build(stock, genericNames);
    return _order;
}

bool DemoStockIndex::matches(qsizetype position, const QString &lowerNeedle) const
{
    return lowerNeedle.isEmpty() || _text.at(position).contains(lowerNeedle);
}

const QByteArray &DemoStockIndex::bytes(qsizetype position, const QJsonObject &batch)
{
    if (_written.size() <= position)
        _written.resize(position + 1);
    Written &w = _written[position];
    // Equal objects that share their data compare at once; a batch written since has its own.
    if (w.bytes.isEmpty() || w.batch != batch)
        w.bytes = QJsonDocument(batch).toJson(QJsonDocument::Compact);
    // Shared again, so the next look compares at once.
    w.batch = batch;
    return w.bytes;
}

void DemoStockIndex::prepare(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames)
{
    order(stock, genericNames);
    for (qsizetype i = 0; i < stock.size(); ++i)
        bytes(i, stock.at(i));
}

void DemoStockIndex::_build(const QList<QJsonObject> &stock, const QHash<int, QString> &genericNames)
{
    struct Key
    {
        QString name;
        QString expiry;
    };
    QList<Key> keys;
    keys.reserve(stock.size());
    _text.clear();
    _text.reserve(stock.size());
    for (const QJsonObject &b : stock) {
        const QString name = b.value(kName).toString();
        keys.append({name.toLower(), b.value(kExpiry).toString()});
        // A separator no search text holds keeps one field's end from matching with the next one's start.
        _text.append(QString(name + u'\x1f' + b.value(QStringLiteral("batch_number")).toString() + u'\x1f'
                             + b.value(QStringLiteral("barcode")).toString() + u'\x1f'
                             + genericNames.value(b.value(QStringLiteral("stock_id")).toInt()))
                         .toLower());
    }
    _order.resize(stock.size());
    std::iota(_order.begin(), _order.end(), qsizetype(0));
    std::stable_sort(_order.begin(), _order.end(), [&keys](qsizetype a, qsizetype b) {
        const int byName = keys[a].name.compare(keys[b].name);
        if (byName != 0)
            return byName < 0;
        return keys[a].expiry < keys[b].expiry;
    });
    _builtFor = stock.size();
    _valid = true;
}
