#pragma once

#include "future.h"
#include "stock_batch.h"
#include "stock_dialog_parts.h"

#include <QDialog>

#include <optional>

class WriteSender;
class QTableWidget;
class StockSearchField;

/// "stock_id" as the merge and MRP dialogs read it: a number truncated
/// toward zero, else its text as a whole number, else 0.
int mergeBatchId(const StockBatch &batch);
/// "Qty 25 (2s+5) tabs".
QString mergeQtyLabel(const StockBatch &batch);

/// Why the batches cannot merge, or empty when they can: a kept batch, at
/// least one other ticked, all of one medicine (names compared trimmed and
/// ignoring case, never empty) and of one strip size, since quantities and
/// per-strip prices of different strips cannot be added.
QString mergeRefusal(const QList<StockBatch> &found, std::optional<int> keepId, const QList<int> &mergeIds);

/// Folds split batches of one medicine into the one the clerk keeps (the
/// starred row). Ticks are kept in the order they were made, and the batches
/// merge in that order. Space ticks the current row, K (or *) stars it.
class StockMergeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockMergeDialog)

public:
    explicit StockMergeDialog(QWidget *parent = nullptr);
    ~StockMergeDialog() override;

    QList<int> ticked() const { return _ticked; }
    std::optional<int> keptId() const { return _keep; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showFound(const QList<StockBatch> &found);
    void _fill();
    void _sync();
    void _tick(int id, bool on);
    void _star(int id);
    void _refreshButtons();
    void _submit();

    QList<StockBatch> _found;
    QList<int> _ticked;
    std::optional<int> _keep;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;
    bool _filling = false;

    StockSearchField *_searchField = nullptr;
    QTableWidget *_list = nullptr;
};

/// Opens the dialog modally and returns at once; true once batches were merged.
Future<bool> showStockMergeDialog(QWidget *parent);
