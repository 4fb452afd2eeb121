#pragma once

#include "future.h"
#include "stock_batch.h"
#include "stock_dialog_parts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class WriteSender;
class StockSearchField;

/// The new MRP text as a price: a number of 0 or more, else -1 ("12,50",
/// letters, an empty field and negatives all give -1).
double parseNewMrp(const QString &text);

/// Sets one new MRP per strip on the batches the clerk ticks (Space ticks
/// the current row), whatever medicine each belongs to.
class RateRevisionDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RateRevisionDialog)

public:
    explicit RateRevisionDialog(QWidget *parent = nullptr);
    ~RateRevisionDialog() override;

    QList<int> ticked() const { return _ticked; }

private:
    void _showFound(const QList<StockBatch> &found);
    void _fill();
    void _refreshButtons();
    void _submit();

    QList<StockBatch> _found;
    QList<int> _ticked;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;
    bool _filling = false;

    StockSearchField *_searchField = nullptr;
    QListWidget *_list = nullptr;
    QWidget *_mrpBox = nullptr;
    QLineEdit *_mrp = nullptr;
};

/// Opens the dialog modally and returns at once; true once an MRP was applied.
Future<bool> showRateRevisionDialog(QWidget *parent);
