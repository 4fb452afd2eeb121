#pragma once

#include "stock_batch.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>

/// The expiry view's rows: medicine, batch, expiry, days left, quantity,
/// MRP, value and the actions column, expired rows on a light red ground.
class ExpiryTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExpiryTableModel)

public:
    enum Column { medicine, batch, expiry, daysLeft, qty, mrp, value, actions, columnCount_ };

    explicit ExpiryTableModel(QObject *parent = nullptr);
    ~ExpiryTableModel() override;

    void setBatches(const QList<StockBatch> &batches, const QDateTime &now);
    const QList<StockBatch> &batches() const { return _batches; }
    void setBaseFont(const QFont &font);
    void setNormalColor(const QColor &color) { _normal = color; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StockBatch> _batches;
    QList<qint64> _days;
    QFont _font;
    QColor _normal; // given by the view, from its theme
};
