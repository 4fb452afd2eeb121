#pragma once

#include "future.h"
#include "stock_batch.h"
#include "stock_dialog_parts.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StockSearchField;
class WriteSender;

/// Records a change of one batch's quantity that is not a sale or a
/// purchase (breakage, loss, theft, an expiry write-off), as the batch's new
/// absolute quantity with a reason and a note. The batch is read again
/// before the change is sent: when its quantity moved meanwhile, the dialog
/// says so, shows the new figure and sends nothing.
class StockAdjustDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockAdjustDialog)

public:
    explicit StockAdjustDialog(const std::optional<StockBatch> &batch, QWidget *parent = nullptr);
    ~StockAdjustDialog() override;

    std::optional<StockBatch> selected() const { return _selected; }

private:
    void _showFound(const QList<StockBatch> &found);
    void _select(const StockBatch &batch);
    void _showResults();
    void _refreshSelected();
    void _save();
    void _send(const StockBatch &fresh, qint64 target, qint64 delta);
    void _setSaving(bool saving);
    int _unitsPerPack() const;
    bool _inStripsShown() const;

    std::optional<StockBatch> _selected;
    QList<StockBatch> _results;
    /// True while the batch is read again before a save.
    bool _saving = false;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;
    bool _inStrips = false;

    StockSearchField *_searchField = nullptr;
    QListWidget *_list = nullptr;
    QWidget *_selectedBox = nullptr;
    QLabel *_adjustTitle = nullptr;
    QLabel *_currentLine = nullptr;
    QWidget *_unitChips = nullptr;
    QPushButton *_tabsChip = nullptr;
    QPushButton *_stripsChip = nullptr;
    QLabel *_qtyLabel = nullptr;
    QLineEdit *_qty = nullptr;
    QComboBox *_reason = nullptr;
    QLineEdit *_note = nullptr;
};

/// Opens the dialog modally and returns at once; true once an adjustment was saved.
Future<bool> showStockAdjustDialog(QWidget *parent, const std::optional<StockBatch> &batch = std::nullopt);
