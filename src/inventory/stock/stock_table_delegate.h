#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QStyledItemDelegate>

class FullWidthTableDelegate;
class QTableView;

/// Paints the rows of the stock views as the wide table does, over the
/// cell's own background (BackgroundRole), with the row the keyboard is on
/// tinted while the table has focus and a row of action glyphs (the stock
/// list's "⋮", the expiry view's three actions) in the actions column.
class StockTableDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockTableDelegate)

public:
    struct Action {
        char32_t glyph;
        QColor color;
    };
    static constexpr int actionSize = 20;
    static constexpr int actionGap = 8;

    StockTableDelegate(QTableView *view, int actionsColumn, const QSet<int> &rightAligned, QList<Action> actions);
    ~StockTableDelegate() override;

    /// The columns the table cuts with "…" (their tooltips hold the whole text).
    void setElidedColumns(const QSet<int> &columns);

    /// The action under `x` in a cell of the actions column, or -1.
    int actionAt(const QRect &cell, int x) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTableView *_view;
    int _actionsColumn;
    QList<Action> _actions;
    FullWidthTableDelegate *_cells;
    mutable QHash<QString, QPixmap> _glyphs;
};
