#pragma once

#include "link_scan.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

/// The newest scans of the phone link for the connect dialog: a scanner icon
/// and the barcode, and "×" with the quantity on the right.
class LinkScanListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkScanListModel)

public:
    enum Column { BarcodeColumn, QtyColumn, ColumnCount };
    static constexpr int kShown = 20;
    static constexpr int kIconSize = 18;

    explicit LinkScanListModel(QObject *parent = nullptr);
    ~LinkScanListModel() override;

    /// Keeps the first 20 of `inbox` (newest first).
    void setScans(const QList<LinkScan> &inbox);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<LinkScan> _scans;
    QIcon _scannerIcon;
};
