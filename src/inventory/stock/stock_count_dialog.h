#pragma once

#include "future.h"
#include "stock_batch.h"
#include "stock_dialog_parts.h"

#include <QDialog>
#include <QMap>

#include <optional>

class QTableWidget;
class WriteSender;
class StockSearchField;

/// Records a physical count: the clerk finds batches, types the tabs on the
/// shelf for any of them, and every batch whose count differs from the
/// system quantity is set to the count in one request ("Physical count").
///
/// Counts stay with their batch across searches, but only the batches listed
/// when the clerk saves are sent: a count typed under an earlier search comes
/// back with its batch. A count field the clerk has not touched follows the
/// system quantity of the latest search.
class StockCountDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockCountDialog)

public:
    explicit StockCountDialog(const std::optional<StockBatch> &batch, QWidget *parent = nullptr);
    ~StockCountDialog() override;

    /// The count typed for a batch id, as text ("" when emptied, none when never listed).
    std::optional<QString> countText(int stockId) const;

private:
    void _showFound(const QList<StockBatch> &found);
    void _remember(const QList<StockBatch> &batches);
    void _fillTable();
    void _save();

    QList<StockBatch> _rows;
    QMap<int, StockBatch> _known;
    QMap<int, QString> _counted;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;
    bool _filling = false;

    StockSearchField *_searchField = nullptr;
    QTableWidget *_table = nullptr;
};

/// Opens the dialog modally and returns at once; true once counts were saved.
Future<bool> showStockCountDialog(QWidget *parent, const std::optional<StockBatch> &batch = std::nullopt);
