#pragma once

#include "narrowing_search.h"
#include "stock_batch.h"
#include "stock_rules.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>

#include <optional>

/// The stock list's rows: every loaded batch, of which the search and the
/// filter chip keep some, in load order. Each row's texts, colours and
/// lower-cased search keys are made once when the list is loaded, so a
/// keystroke only compares texts. A new search or filter moves the rows
/// (a layout change that keeps the current row where it is still shown)
/// instead of resetting the model, and signals nothing when the shown rows
/// stay the same.
class StockTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockTableModel)

public:
    enum Column { medicine, batch, expiry, mrp, qty, actions, columnCount_ };

    explicit StockTableModel(QObject *parent = nullptr);
    ~StockTableModel() override;

    /// A new list; the present moment colours the expiry cells and drives "Expiring".
    void setBatches(QList<StockBatch> batches, const QDateTime &now);
    /// Matches "item_name" or "batch_number", ignoring case and blanks around it.
    void setSearch(const QString &text);
    void setFilter(StockRules::Filter filter);
    StockRules::Filter filter() const { return _filter; }
    void setBaseFont(const QFont &font);
    /// Texts of unstyled cells (the normal dark of the expiry column too).
    void setNormalColor(const QColor &color);

    int loadedCount() const { return int(_rows.size()); }
    /// The batch of a shown row.
    const StockBatch &batchAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        StockBatch batch;
        QString name;
        QString batchText;
        QString expiryText;
        QString mrpText;
        QString qtyText;
        std::optional<QDateTime> expiry;
        QColor expiryColor;
        QColor qtyColor;
        int qty = 0;
        int unitsPerPack = 1;
        bool expiring = false;
    };

    void _offerByFilter();
    void _show(const QList<int> &rows);

    QList<Row> _rows;
    NarrowingSearch _index; // over "name\nbatch" in lower case
    QList<int> _shown;
    QString _search;
    StockRules::Filter _filter = StockRules::Filter::all;
    QDateTime _now;
    QFont _font;
    QFont _semiBold;
    QFont _bold;
    QColor _normal = StockRules::kDark;
};
