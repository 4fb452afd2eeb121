#include "stock_table_model.h"

#include "pack_units.h"

#include <QHash>

#include <algorithm>
#include <numeric>

StockTableModel::StockTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setBaseFont(QFont());
}

StockTableModel::~StockTableModel() = default;

void StockTableModel::setBatches(QList<StockBatch> batches, const QDateTime &now)
{
    _now = now;
    const QDateTime cutOff = now.addSecs(StockRules::kExpiringWindowSecs);
    QList<Row> rows;
    rows.reserve(batches.size());
    QList<QString> keys;
    keys.reserve(batches.size());
    // Thousands of batches share a few hundred expiry dates, and reading
    // a date as a local moment asks the system's time zone each time.
    struct Expiry {
        QString text;
        std::optional<QDateTime> moment;
        QColor color;
        bool expiring = false;
    };
    QHash<QString, Expiry> expiries;
    for (StockBatch &b : batches) {
        Row r;
        r.name = b.itemName();
        const std::optional<QString> number = b.batchNumber();
        r.batchText = number.value_or(QStringLiteral("—"));
        keys.append(r.name.toLower() + QLatin1Char('\n') + number.value_or(QString()).toLower());
        auto known = expiries.constFind(b.expiryText());
        if (known == expiries.constEnd()) {
            Expiry e;
            e.text = StockRules::listExpiryText(b.expiryText());
            e.moment = StockRules::expiryMoment(b.expiryText());
            e.color = StockRules::expiryColor(e.moment, _now, _normal);
            e.expiring = e.moment && *e.moment <= cutOff;
            known = expiries.insert(b.expiryText(), e);
        }
        r.expiryText = known->text;
        r.expiry = known->moment;
        r.expiryColor = known->color;
        r.expiring = known->expiring;
        r.mrpText = StockRules::money(b.salesPrice());
        r.qty = b.currentQuantity();
        r.unitsPerPack = b.unitsPerPack();
        r.qtyText = formatStockShort(r.qty, r.unitsPerPack);
        r.qtyColor = StockRules::quantityColor(r.qty, r.unitsPerPack);
        r.batch = std::move(b);
        rows.append(std::move(r));
    }
    beginResetModel();
    _rows = std::move(rows);
    _index.setTexts(keys);
    _shown.resize(_rows.size());
    std::iota(_shown.begin(), _shown.end(), 0);
    endResetModel();
    // The table sizes its columns by every row the reset shows; the search
    // and the chip then hide rows as a key does.
    _offerByFilter();
    _show(_index.search(_search));
}

void StockTableModel::setSearch(const QString &text)
{
    const QString key = text.trimmed().toLower();
    if (key == _search)
        return;
    _search = key;
    _show(_index.search(_search));
}

void StockTableModel::setFilter(StockRules::Filter filter)
{
    if (filter == _filter)
        return;
    _filter = filter;
    _offerByFilter();
    _show(_index.search(_search));
}

void StockTableModel::_offerByFilter()
{
    if (_filter == StockRules::Filter::all) {
        _index.offerAll();
        return;
    }
    QList<int> offered;
    for (int i = 0; i < _rows.size(); ++i) {
        const Row &r = _rows.at(i);
        bool keep = true;
        switch (_filter) {
        case StockRules::Filter::all:
            break;
        case StockRules::Filter::low:
            keep = StockRules::isLow(r.qty, r.unitsPerPack);
            break;
        case StockRules::Filter::out:
            keep = StockRules::isOut(r.qty);
            break;
        case StockRules::Filter::expiring:
            keep = r.expiring;
            break;
        }
        if (keep)
            offered.append(i);
    }
    _index.setOffered(std::move(offered));
}

void StockTableModel::_show(const QList<int> &rows)
{
    // Same rows, same screen: nothing to lay out or repaint.
    if (rows == _shown)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Both lists are in load order, so a row still shown is found by halving.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before) {
        const int loaded = _shown.at(i.row());
        const auto at = std::lower_bound(rows.cbegin(), rows.cend(), loaded);
        after.append(
            at != rows.cend() && *at == loaded ? createIndex(int(at - rows.cbegin()), i.column()) : QModelIndex());
    }
    _shown = rows;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StockTableModel::setBaseFont(const QFont &font)
{
    _font = font;
    _semiBold = font;
    _semiBold.setWeight(QFont::DemiBold);
    _bold = font;
    _bold.setBold(true);
    if (!_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), { Qt::FontRole });
}

void StockTableModel::setNormalColor(const QColor &color)
{
    _normal = color;
    QHash<QString, QColor> colors; // by expiry text, as the rows were made
    for (Row &r : _rows) {
        auto known = colors.constFind(r.batch.expiryText());
        if (known == colors.constEnd())
            known = colors.insert(r.batch.expiryText(), StockRules::expiryColor(r.expiry, _now, _normal));
        r.expiryColor = *known;
    }
    if (!_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), { Qt::ForegroundRole });
}

const StockBatch &StockTableModel::batchAt(int row) const
{
    return _rows.at(_shown.at(row)).batch;
}

int StockTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

int StockTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant StockTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _shown.size())
        return {};
    const Row &r = _rows.at(_shown.at(index.row()));
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case medicine:
            return r.name;
        case batch:
            return r.batchText;
        case expiry:
            return r.expiryText;
        case mrp:
            return r.mrpText;
        case qty:
            return r.qtyText;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        return column == actions ? QStringLiteral("Actions") : data(index, Qt::DisplayRole);
    case Qt::ToolTipRole:
        // A long name is cut in its column; the tooltip reads it whole.
        return column == medicine ? QVariant(r.name) : QVariant();
    case Qt::ForegroundRole:
        switch (column) {
        case expiry:
            return r.expiryColor;
        case qty:
            return r.qtyColor;
        default:
            return _normal;
        }
    case Qt::FontRole:
        switch (column) {
        case medicine:
        case mrp:
            return _semiBold;
        case qty:
            return _bold;
        default:
            return _font;
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            (column == mrp || column == qty ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StockTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers { QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Exp"),
        QStringLiteral("MRP"), QStringLiteral("Qty"), QString() };
    return headers.value(section);
}
