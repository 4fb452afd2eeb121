#pragma once

#include "sale_history_delegate.h"

#include <QTableView>
#include <QTimer>

class SaleHistoryModel;

/// The bill table of the history: columns share the width by the weights
/// 2, 3, 1, 2, 2, 2, a tinted heading row, no grid, one row per bill drawn by
/// SaleHistoryDelegate. The current bill is shown and moved by Up, Down,
/// Page Up, Page Down, Home and End; Enter opens it like a click; Tab leaves
/// the table. A new page of bills starts with its first (newest) bill current.
class SaleHistoryTable final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryTable)

public:
    explicit SaleHistoryTable(SaleHistoryModel *model, QWidget *parent = nullptr);
    ~SaleHistoryTable() override;

    SaleHistoryDelegate *billDelegate() const { return _delegate; }
    /// The centre of an action's button in `row`, in viewport coordinates.
    QPoint actionCentre(int row, SaleHistoryDelegate::Action action) const;

signals:
    void openRequested(int row);
    void actionRequested(int row, SaleHistoryDelegate::Action action);

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void _applyWeights();
    void _updateSpinner();

    SaleHistoryModel *_model;
    SaleHistoryDelegate *_delegate;
    QTimer _spinner;
    int _angle = 0;
};
