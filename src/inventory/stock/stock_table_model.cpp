/*
 * Holds every loaded batch and shows the searched and filtered part of them as a table. prepare
 * does the costly work without touching the model's members: the shared cell texts and colours,
 * the search index and the column widths; setPrepared then swaps the result in under a model
 * reset. From there _shown maps a view row to a load-order position in _batches and _rows, and a
 * Row holds positions in the shared lists. The filter decides which rows the index offers and the
 * search picks among those, so a filter change must reach the index before the search is run
 * again.
 */
#include "stock_table_model.h"
#include "clean_text.h"

#include "pack_units.h"
#include "widest_text.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <numeric>

namespace
{

// Kept once, so a missing batch number costs a shared copy and not a new string for each cell.
const QString &noBatch()
{
    static const QString dash = QStringLiteral("—");
    return dash;
}

} // namespace

StockTableModel::StockTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Sets the three fonts and marks all widths as unmeasured; with no rows yet, no signal goes
    // out.
    setBaseFont(QFont());
}

StockTableModel::~StockTableModel() = default;

StockTableModel::Fonts StockTableModel::Fonts::from(const QFont &base)
{
    Fonts f { base, base, base };
    f.semiBold.setWeight(QFont::DemiBold);
    f.bold.setBold(true);
    return f;
}

// Both the measuring in prepare and the font handed to the view come from here, so the widths fit
// the text as drawn.
const QFont &StockTableModel::Fonts::of(int column) const
{
    switch (column) {
    case medicine:
    case mrp:
        return semiBold;
    case qty:
        return bold;
    default:
        return plain;
    }
}

// Colour and font come in as arguments and are stored with the result, so that setPrepared can
// tell whether the model's own have changed in the meantime.
std::shared_ptr<StockTableModel::Prepared> StockTableModel::prepare(
    QList<StockBatch> batches, const QDateTime &now, const QColor &normal, const QFont &baseFont)
{
    auto p = std::make_shared<Prepared>();
    p->now = now;
    p->normal = normal;
    p->font = baseFont;
    // Worked out once for the whole list. The verdicts made with it stay as of `now` until the
    // next load.
    const QDateTime cutOff = now.addSecs(StockRules::kExpiringWindowSecs);
    p->rows.resize(size_t(batches.size()));
    // Reading a date as a local moment asks the system's time zone each time:
    // once per distinct date, as every other shared text.
    QHash<QString, int> expiryAt;
    // Bits also let a NaN find its own entry again, which comparing doubles would not; 0.0 and
    // -0.0 merely take an entry each.
    QHash<quint64, int> mrpAt;
    QHash<quint64, int> qtyAt;
    for (qsizetype i = 0; i < batches.size(); ++i) {
        const StockBatch &b = std::as_const(batches)[i];
        Row &r = p->rows[size_t(i)];
        auto expiry = expiryAt.constFind(b.expiryText());
        if (expiry == expiryAt.constEnd()) {
            Expiry e;
            e.text = StockRules::listExpiryText(b.expiryText());
            e.moment = StockRules::expiryMoment(b.expiryText());
            e.color = StockRules::expiryColor(e.moment, now, normal);
            e.expiring = e.moment && *e.moment <= cutOff;
            // The list's size before the push is the position the new entry is about to get.
            expiry = expiryAt.insert(b.expiryText(), int(p->expiries.size()));
            p->expiries.push_back(std::move(e));
        }
        r.expiry = *expiry;
        // By the price's bits: the same number, the same text.
        const auto price = std::bit_cast<quint64>(b.salesPrice());
        auto mrp = mrpAt.constFind(price);
        if (mrp == mrpAt.constEnd()) {
            mrp = mrpAt.insert(price, int(p->mrps.size()));
            p->mrps.append(StockRules::money(b.salesPrice()));
        }
        r.mrp = *mrp;
        // Quantity in the upper 32 bits, pack size in the lower, as text and colour depend on
        // both: 25 tabs in packs of 10 give 25 × 2^32 + 10. The cast to quint32 keeps a negative
        // pack size from spreading into the upper half.
        const quint64 amount = quint64(quint32(b.currentQuantity())) << 32 | quint32(b.unitsPerPack());
        auto qty = qtyAt.constFind(amount);
        if (qty == qtyAt.constEnd()) {
            qty = qtyAt.insert(amount, int(p->quantities.size()));
            p->quantities.push_back({ formatStockShort(b.currentQuantity(), b.unitsPerPack()),
                StockRules::quantityColor(b.currentQuantity(), b.unitsPerPack()) });
        }
        r.qty = *qty;
    }
    // Has to run before `batches` is moved away below, since the callback reads it by reference.
    p->index.setRows(int(batches.size()), [&batches](int row, QString &into) {
        const StockBatch &b = std::as_const(batches)[row];
        into += b.itemName();
        // Keeps name and number apart: "Zinc" and "B12" become two lines, not "ZincB12".
        into += QLatin1Char('\n');
        if (b.batchNumber())
            into += *b.batchNumber();
    });
    p->batches = std::move(batches);
    // A hundred thousand batch numbers take longer than a frame to measure.
    // The medicine column gives way to the others and is not measured.
    const Fonts fonts = Fonts::from(baseFont);
    // -1 stands for "not measured"; the medicine and actions columns keep it, and widestColumnText
    // gives none for them.
    p->widest.fill(-1);
    for (const int column : { int(batch), int(expiry), int(mrp), int(qty) }) {
        WidestText widest(fonts.of(column));
        _forEachText(column, p->batches, p->expiries, p->mrps, p->quantities,
            [&widest](const QString &text) { widest.add(text); });
        p->widest[size_t(column)] = widest.width();
    }
    return p;
}

void StockTableModel::setPrepared(Prepared &&prepared)
{
    beginResetModel();
    // Set before the recolouring below, which judges the expiries against _now.
    _now = prepared.now;
    // Swapped, not assigned: the list shown before goes with `prepared`.
    std::swap(_batches, prepared.batches);
    // The rows hold positions in the three shared lists, so these must all change together; a row
    // read against another load's lists would show wrong texts or run past their end.
    std::swap(_rows, prepared.rows);
    std::swap(_expiries, prepared.expiries);
    std::swap(_mrps, prepared.mrps);
    std::swap(_quantities, prepared.quantities);
    std::swap(_index, prepared.index);
    // The texts were measured in the fonts of their time.
    if (prepared.font == _fonts.plain)
        _widest = prepared.widest;
    else
        _widest.fill(-1);
    // The theme may have changed while the list was prepared.
    if (prepared.normal != _normal)
        for (Expiry &e : _expiries)
            e.color = StockRules::expiryColor(e.moment, _now, _normal);
    // The table sizes its columns by every batch's texts, shown or not, so
    // the reset can show what the search and the chip keep.
    _offerByFilter();
    // Run after the filter is offered, so a new list opens under the chip and search already set.
    // Assigned directly and not through _show, because the reset already makes the view read
    // everything again.
    _shown = _index.search(_search);
    endResetModel();
}

void StockTableModel::setBatches(QList<StockBatch> batches, const QDateTime &now)
{
    // Prepared with the model's own colour and font, so setPrepared has nothing to recolour or
    // mark as unmeasured. All the work is done before this call returns.
    const std::shared_ptr<Prepared> prepared = prepare(std::move(batches), now, _normal, _fonts.plain);
    setPrepared(std::move(*prepared));
}

void StockTableModel::setSearch(const QString &text)
{
    // " Zinc " and "zinc" give the same key, so typing a space at the end starts no new search.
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
    // Filled in ascending load order, the order _show counts on.
    QList<int> offered;
    for (int i = 0; i < _batches.size(); ++i) {
        const StockBatch &b = _batches.at(i);
        bool keep = true;
        switch (_filter) {
        case StockRules::Filter::all:
            break;
        case StockRules::Filter::low:
            keep = StockRules::isLow(b.currentQuantity(), b.unitsPerPack());
            break;
        case StockRules::Filter::out:
            keep = StockRules::isOut(b.currentQuantity());
            break;
        case StockRules::Filter::expiring:
            // Uses the verdict prepare stored for the shared date, where StockRules::passes would
            // read the date text again for each batch.
            keep = _expiries[size_t(_rows[size_t(i)].expiry)].expiring;
            break;
        }
        if (keep)
            offered.append(i);
    }
    _index.setOffered(std::move(offered));
}

void StockTableModel::_show(const QList<int> &rows)
{
    // Same rows, same screen: nothing to lay out or repaint. Two empty lists
    // are told apart by size first: Qt compares their (null) storage with
    // memcmp, which the standard leaves undefined for a null pointer.
    if (rows.size() == _shown.size() && (rows.isEmpty() || rows == _shown))
        return;
    // A layout change and not a reset, so the selection and the current row can follow their
    // batches to new positions.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Both lists are in load order, so a row still shown is found by halving.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before) {
        // Translates through the old _shown, so this loop must finish before _shown is replaced.
        const int loaded = _shown.at(i.row());
        // With 2, 5, 9 shown before and 5, 9, 12 now, the index on row 1 (batch 5) moves to row 0,
        // while the one on row 0 (batch 2) finds 5 in its place and becomes invalid.
        const auto at = std::lower_bound(rows.cbegin(), rows.cend(), loaded);
        after.append(
            at != rows.cend() && *at == loaded ? createIndex(int(at - rows.cbegin()), i.column()) : QModelIndex());
    }
    // Replaced before layoutChanged goes out, as views read the model again on that signal.
    _shown = rows;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StockTableModel::setBaseFont(const QFont &font)
{
    _fonts = Fonts::from(font);
    // Measured in the fonts before: the table measures the texts again.
    _widest.fill(-1);
    // With no rows the last index would be row -1, so nothing is announced.
    if (!_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), { Qt::FontRole });
}

void StockTableModel::setNormalColor(const QColor &color)
{
    _normal = color;
    // Each shared date is recoloured once, however many rows use it, and against the load's _now,
    // so the colours keep to the same moment as the expiring filter.
    for (Expiry &e : _expiries)
        e.color = StockRules::expiryColor(e.moment, _now, _normal);
    if (!_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), { Qt::ForegroundRole });
}

// `row` is a view row and must lie below rowCount(). The reference holds only until the next list
// is set, which takes the old batches away.
const StockBatch &StockTableModel::batchAt(int row) const
{
    return _batches.at(_shown.at(row));
}

// A table's cells have no children, so any valid parent has no rows.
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
    const int loaded = _shown.at(index.row());
    // Batches and rows are both looked up by load position, never by the view's row.
    const StockBatch &b = _batches.at(loaded);
    const Row &r = _rows[size_t(loaded)];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case medicine:
            return CleanText::shown(b.itemName());
        case batch:
            return b.batchNumber() ? *b.batchNumber() : noBatch();
        case expiry:
            return _expiries[size_t(r.expiry)].text;
        case mrp:
            return _mrps.at(r.mrp);
        case qty:
            return _quantities[size_t(r.qty)].text;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        // The actions column has no display text, so a screen reader is given a word for it.
        return column == actions ? QStringLiteral("Actions") : data(index, Qt::DisplayRole);
    case Qt::ToolTipRole:
        // A long name is cut in its column; the tooltip reads it whole.
        return column == medicine ? QVariant(CleanText::shown(b.itemName())) : QVariant();
    case Qt::ForegroundRole:
        switch (column) {
        case expiry:
            return _expiries[size_t(r.expiry)].color;
        case qty:
            return _quantities[size_t(r.qty)].color;
        default:
            return _normal;
        }
    case Qt::FontRole:
        return columnFont(column);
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
    // Picked by position, so the order must follow the column numbers; the empty last one belongs
    // to the actions column.
    static const QStringList headers { QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Exp"),
        QStringLiteral("MRP"), QStringLiteral("Qty"), QString() };
    return headers.value(section);
}

QFont StockTableModel::columnFont(int column) const
{
    return _fonts.of(column);
}

std::optional<int> StockTableModel::widestColumnText(int column) const
{
    // None tells the caller to measure the column itself, with forEachColumnText and columnFont.
    if (column < 0 || column >= columnCount_ || _widest[size_t(column)] < 0)
        return std::nullopt;
    return _widest[size_t(column)];
}

// Goes over all loaded batches, shown or not, so widths taken from it do not change as the clerk
// searches.
void StockTableModel::forEachColumnText(int column, const std::function<void(const QString &)> &take) const
{
    _forEachText(column, _batches, _expiries, _mrps, _quantities, take);
}

// Takes the lists as arguments because prepare calls it before the model holds them. Names and
// batch numbers are passed once per batch, repeats included; expiry, price and quantity once per
// shared entry, so 100,000 batches with 400 different dates make 400 calls.
void StockTableModel::_forEachText(int column, const QList<StockBatch> &batches, const std::vector<Expiry> &expiries,
    const QList<QString> &mrps, const std::vector<Quantity> &quantities,
    const std::function<void(const QString &)> &take)
{
    switch (column) {
    case medicine:
        for (const StockBatch &b : batches)
            take(b.itemName());
        break;
    case batch:
        for (const StockBatch &b : batches)
            take(b.batchNumber() ? *b.batchNumber() : noBatch());
        break;
    case expiry:
        for (const Expiry &e : expiries)
            take(e.text);
        break;
    case mrp:
        for (const QString &text : mrps)
            take(text);
        break;
    case qty:
        for (const Quantity &q : quantities)
            take(q.text);
        break;
    // The actions column has no text to measure, so `take` is not called.
    default:
        break;
    }
}
