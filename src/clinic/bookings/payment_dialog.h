#pragma once

#include "booking_model.h"
#include "future.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

/// "Update Payment": the paid amount and the payment status of one booking,
/// checked by the payment rules before the dialog closes. The caller sends
/// the change once the dialog has closed.
class PaymentDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaymentDialog)

public:
    struct Payment {
        double paidAmount = 0;
        QString paymentStatus;
    };

    /// None when cancelled or dismissed.
    static Future<std::optional<Payment>> ask(QWidget *parent, const BookingModel &booking);

    QLineEdit *amountField() const { return _amount; }
    QComboBox *statusBox() const { return _status; }
    QLabel *errorLine() const { return _error; }

private:
    PaymentDialog(QWidget *parent, const BookingModel &booking);
    void _save();

    double _fee = 0;
    QLineEdit *_amount = nullptr;
    QComboBox *_status = nullptr;
    QLabel *_error = nullptr;
    std::optional<Payment> _payment;
};
