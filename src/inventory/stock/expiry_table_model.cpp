/*
 * Serves a list of batches to a Qt table view, one row per batch, with text, fonts and colours by
 * role. setBatches stores the batches and works out their days left once; data then reads both
 * lists by the same row, so they must stay equal in length and order. The font and normal colour
 * given by the view are what data starts from, and the value and colour rules come from
 * ExpiryRules.
 */
#include "expiry_table_model.h"
#include "app_theme.h"
#include "clean_text.h"
#include "formats.h"

#include "expiry_rules.h"
#include "stock_rules.h"

ExpiryTableModel::ExpiryTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ExpiryTableModel::~ExpiryTableModel() = default;

void ExpiryTableModel::setBatches(const QList<StockBatch> &batches, const QDateTime &now)
{
    // The reset brackets both lists: a view asking between the two changes would find a row
    // without its days.
    beginResetModel();
    _batches = batches;
    _days.clear();
    for (const StockBatch &b : _batches) {
        const std::optional<QDateTime> e = StockRules::expiryMoment(b.expiryText());
        // An unreadable expiry counts as 0 days: the row shows 0 in the 30-day colour but not the
        // expired ground, which needs a negative number.
        _days.append(e ? StockRules::daysLeft(*e, now) : 0);
    }
    endResetModel();
}

void ExpiryTableModel::setBaseFont(const QFont &font)
{
    _font = font;
}

int ExpiryTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(_batches.size());
}

int ExpiryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ExpiryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _batches.size())
        return {};
    const StockBatch &b = _batches.at(index.row());
    const qint64 days = _days.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case medicine:
            return CleanText::shown(b.itemName());
        case batch:
            return StockRules::batchOrDash(b);
        case expiry:
            return StockRules::listExpiryText(b.expiryText());
        case daysLeft:
            return QString::number(days);
        case qty:
            return QString::number(b.currentQuantity());
        case mrp:
            return fmtMoneyPaise(b.salesPrice());
        case value:
            return fmtMoneyPaise(ExpiryRules::valueAtMrp(b));
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The name column may be cut with "…": the tooltip has it whole.
        return column == medicine ? QVariant(CleanText::shown(b.itemName())) : QVariant();
    case Qt::AccessibleTextRole:
        // The actions cell has no display text, so a screen reader gets a word for it; the other
        // columns read out what they show.
        return column == actions ? QStringLiteral("Actions") : data(index, Qt::DisplayRole);
    case Qt::ForegroundRole:
        return column == expiry || column == daysLeft ? ExpiryRules::daysLeftColor(days, _normal) : _normal;
    case Qt::FontRole: {
        QFont f = _font;
        if (column == medicine)
            f.setBold(true);
        else if (column == expiry || column == daysLeft)
            f.setWeight(QFont::DemiBold);
        return f;
    }
    case Qt::BackgroundRole:
        if (days < 0)
            return AppTheme::current().stockExpiredRow;
        return {};
    default:
        return {};
    }
}

QVariant ExpiryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Same order as the Column enum, since the section number picks the title; a section outside
    // the list gives an empty string.
    static const QStringList headers { QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Expiry"),
        QStringLiteral("Days Left"), QStringLiteral("Qty"), QStringLiteral("MRP"), QStringLiteral("Value"),
        QStringLiteral("Actions") };
    return headers.value(section);
}
