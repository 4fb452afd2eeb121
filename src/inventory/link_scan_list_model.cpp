/*
 * Shows a private copy of the newest scans as a flat two-column table. A new inbox is cut to the
 * shown length and compared with that copy, and only a difference resets the model, after which
 * views read the rows again through data.
 */
#include "link_scan_list_model.h"

#include "material_icons.h"

#include <QGuiApplication>
#include <QPalette>

// The icon takes its colour from the palette once, here, and is then shared by all rows.
LinkScanListModel::LinkScanListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , _scannerIcon(MaterialIcons::icon(
          MaterialIcons::Glyph::qrCodeScanner, QGuiApplication::palette().color(QPalette::PlaceholderText), kIconSize))
{
}

LinkScanListModel::~LinkScanListModel() = default;

void LinkScanListModel::setScans(const QList<LinkScan> &inbox)
{
    const QList<LinkScan> shown = inbox.mid(0, kShown);
    // A reset makes views drop their selection and current row, so an unchanged list must not
    // cause one.
    if (shown == _scans)
        return;
    beginResetModel();
    _scans = shown;
    endResetModel();
}

int LinkScanListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : static_cast<int>(_scans.size());
}

int LinkScanListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LinkScanListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _scans.size())
        return {};
    const LinkScan &scan = _scans.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (index.column() == BarcodeColumn)
            return scan.barcode;
        if (index.column() == QtyColumn)
            return QStringLiteral("\u00D7%1").arg(scan.qty);
    }
    // A long code gives way with "…" in the dialog's narrow list, whole here.
    if (role == Qt::ToolTipRole && index.column() == BarcodeColumn)
        return scan.barcode;
    if (role == Qt::DecorationRole && index.column() == BarcodeColumn)
        return _scannerIcon;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            index.column() == QtyColumn ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
