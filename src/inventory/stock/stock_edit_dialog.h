#pragma once

#include "future.h"
#include "ordered_json.h"
#include "stock_batch.h"
#include "stock_dialog_parts.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class WriteSender;

/// Corrects one batch's details (and its purchase line on the backend):
/// name, batch, expiry, quantity in tabs, tabs per strip, rate, MRP, GST,
/// maker, category, pack and barcode. Before saving it reads the batch
/// again; when the quantity moved since the dialog opened it says so, shows
/// the new figure in an untouched quantity field and sends nothing.
class StockEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockEditDialog)

public:
    explicit StockEditDialog(const StockBatch &batch, QWidget *parent = nullptr);
    ~StockEditDialog() override;

    std::optional<QDate> expiry() const { return _expiry; }
    /// The expiry picker's range: 1 January of last year to 1 January ten years on.
    static std::pair<QDate, QDate> expiryRange(const QDate &today);

private:
    void _pickExpiry();
    void _refreshHint();
    void _submit();
    void _send(const OrderedJson &fields);
    void _setSaving(bool saving);

    StockBatch _batch;
    int _loadedQty = 0;
    std::optional<QDate> _expiry;
    /// True while the batch is read again before a save.
    bool _saving = false;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;

    QLineEdit *_name = nullptr;
    QLineEdit *_batchNo = nullptr;
    QPushButton *_expiryBox = nullptr;
    QLineEdit *_qty = nullptr;
    QLineEdit *_units = nullptr;
    QLineEdit *_rate = nullptr;
    QLineEdit *_mrp = nullptr;
    QLabel *_hint = nullptr;
    QLineEdit *_gst = nullptr;
    QLineEdit *_maker = nullptr;
    QLineEdit *_category = nullptr;
    QLineEdit *_pack = nullptr;
    QLineEdit *_barcode = nullptr;
};

/// Opens the dialog modally and returns at once; true once the batch was
/// updated, or may have been (a save without a clear answer).
Future<bool> showStockEditDialog(QWidget *parent, const StockBatch &batch);
