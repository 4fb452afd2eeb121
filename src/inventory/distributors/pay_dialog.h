#pragma once

#include "distributor_model.h"
#include "future.h"

#include <QDialog>

class BusyButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

/// Records a payment to one distributor. It closes with Accepted once the
/// payment was booked, and also when the request got no answer (the payment
/// may be booked: the list must be read again rather than the payment sent
/// twice). While the request runs it cannot be closed.
class PayDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDialog)

public:
    explicit PayDialog(const DistributorModel &distributor, QWidget *parent = nullptr);
    ~PayDialog() override;

    bool isSaving() const { return _saving; }

public slots:
    void reject() override;

private:
    void _save();
    void _setSaving(bool saving);

    DistributorModel _distributor;
    bool _saving = false;
    QLineEdit *_amount = nullptr;
    QLabel *_amountError = nullptr;
    QComboBox *_method = nullptr;
    QDateEdit *_date = nullptr;
    QLineEdit *_note = nullptr;
    QPushButton *_cancel = nullptr;
    BusyButton *_submit = nullptr;
};

/// Opens the dialog (a click outside closes it) and returns at once; true
/// when the list should be read again.
Future<bool> showPayDialog(QWidget *parent, const DistributorModel &distributor);
