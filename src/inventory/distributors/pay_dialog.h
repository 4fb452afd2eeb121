#pragma once

#include "distributor_model.h"
#include "future.h"
#include "stock/stock_dialog_parts.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class WriteSender;

/// Records a payment to one distributor. It closes with Accepted once the
/// payment was booked. When the request got no clear answer it stays open
/// as typed and the list behind it is read again; pressing Record Payment
/// again then asks first. While the request runs it cannot be closed.
class PayDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDialog)

public:
    explicit PayDialog(
        const DistributorModel &distributor, QWidget *parent = nullptr, std::function<void()> reloadList = {});
    ~PayDialog() override;

    bool isSaving() const;

private:
    void _save();
    void _setSaving(bool saving);

    DistributorModel _distributor;
    std::function<void()> _reloadList;
    WriteSender *_sender = nullptr;
    StockDialogParts::ActionRow _actions;
    QLineEdit *_amount = nullptr;
    QLabel *_amountError = nullptr;
    QComboBox *_method = nullptr;
    QDateEdit *_date = nullptr;
    QLineEdit *_note = nullptr;
};

/// Opens the dialog (a click outside closes it) and returns at once; true
/// when the payment was booked. `reloadList` runs, while `parent` lives,
/// after a booked payment and after one of unknown outcome.
Future<bool> showPayDialog(QWidget *parent, const DistributorModel &distributor, std::function<void()> reloadList = {});
