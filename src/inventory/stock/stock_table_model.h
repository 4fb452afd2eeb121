#pragma once

#include "app_theme.h"
#include "column_text_source.h"
#include "narrowing_search.h"
#include "stock_batch.h"
#include "stock_rules.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

/// The stock list's rows: every loaded batch, of which the search and the
/// filter chip keep some, in load order. Thousands of batches share a few
/// hundred expiry dates, prices and quantities: each of those is read,
/// written out and coloured once per load, and a row only points at its
/// own; the batches themselves stay as the answer gave them. The search
/// looks in one lower-case text of every row's name and batch number, so a
/// keystroke only compares texts. A new search or filter moves the rows (a
/// layout change that keeps the current row where it is still shown)
/// instead of resetting the model, and signals nothing when the shown rows
/// stay the same. The table sizes its columns from the shared texts, not
/// from every row.
class StockTableModel final : public QAbstractTableModel, public ColumnTextSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockTableModel)

public:
    enum Column { medicine, batch, expiry, mrp, qty, actions, columnCount_ };

    explicit StockTableModel(QObject *parent = nullptr);
    ~StockTableModel() override;

    struct Prepared;
    /// What a new list needs before it is shown: each distinct expiry, price
    /// and quantity written out and coloured, the search's text folded, the
    /// widest text of each column but the medicine's measured in the fonts
    /// `baseFont` gives (see setBaseFont). A pure function of its arguments,
    /// so a hundred thousand batches can be prepared away from the window
    /// (OffThread); `normal` is the colour of unstyled cells (see
    /// setNormalColor).
    static std::shared_ptr<Prepared> prepare(
        QList<StockBatch> batches, const QDateTime &now, const QColor &normal, const QFont &baseFont);
    /// Shows a prepared list, keeping the search and the chip; `prepared`
    /// is left holding the list shown before, for the caller to free.
    void setPrepared(Prepared &&prepared);
    /// A new list prepared and shown at once; the present moment colours
    /// the expiry cells and drives "Expiring".
    void setBatches(QList<StockBatch> batches, const QDateTime &now);
    QColor normalColor() const { return _normal; }
    /// Matches "item_name" or "batch_number", ignoring case and blanks around it.
    void setSearch(const QString &text);
    void setFilter(StockRules::Filter filter);
    StockRules::Filter filter() const { return _filter; }
    void setBaseFont(const QFont &font);
    QFont baseFont() const { return _fonts.plain; }
    /// Texts of unstyled cells (the normal dark of the expiry column too).
    void setNormalColor(const QColor &color);

    int loadedCount() const { return int(_rows.size()); }
    /// The batch of a shown row.
    const StockBatch &batchAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QFont columnFont(int column) const override;
    void forEachColumnText(int column, const std::function<void(const QString &)> &take) const override;
    std::optional<int> widestColumnText(int column) const override;

    struct Expiry {
        QString text;
        std::optional<QDateTime> moment;
        QColor color;
        bool expiring = false;
    };
    struct Quantity {
        QString text;
        QColor color;
    };
    /// A loaded batch's place in the shared texts.
    struct Row {
        int expiry = 0;
        int mrp = 0;
        int qty = 0;
    };

    /// Each column's widest text in its font, -1 where not measured.
    using Widest = std::array<int, columnCount_>;

private:
    /// The fonts of the columns, from the base font.
    struct Fonts {
        QFont plain;
        QFont semiBold;
        QFont bold;
        static Fonts from(const QFont &base);
        const QFont &of(int column) const;
    };
    /// Every text a column shows, of the lists given.
    static void _forEachText(int column, const QList<StockBatch> &batches, const std::vector<Expiry> &expiries,
        const QList<QString> &mrps, const std::vector<Quantity> &quantities,
        const std::function<void(const QString &)> &take);
    void _offerByFilter();
    void _show(const QList<int> &rows);

    QList<StockBatch> _batches;
    std::vector<Row> _rows; // one per batch
    std::vector<Expiry> _expiries;
    QList<QString> _mrps;
    std::vector<Quantity> _quantities;
    NarrowingSearch _index; // over "name\nbatch" in lower case
    QList<int> _shown;
    QString _search;
    StockRules::Filter _filter = StockRules::Filter::all;
    QDateTime _now;
    Widest _widest;
    Fonts _fonts;
    QColor _normal = AppTheme::current().strongText;
};

struct StockTableModel::Prepared {
    QList<StockBatch> batches;
    std::vector<Row> rows; // one per batch
    std::vector<Expiry> expiries;
    QList<QString> mrps;
    std::vector<Quantity> quantities;
    NarrowingSearch index;
    QDateTime now;
    QColor normal;
    QFont font;
    Widest widest;
};
