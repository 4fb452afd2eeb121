/*
 * Asks for a paid amount and a payment status and hands back the pair only if the payment rules
 * accept it. `ask` creates the dialog and returns a future; `_save` stores the accepted pair in
 * `_payment` and closes, and the finished signal passes on whatever `_payment` holds. A refused
 * entry leaves the dialog open with the reason under the amount.
 */
#include "payment_dialog.h"
#include "app_theme.h"

#include "payment_rules.h"

#include "booking_status.h"
#include "formats.h"
#include "material_icons.h"
#include "money_field.h"
#include "outside_click_closer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// A booking without a fee counts as fee 0, which hides the fee hint and switches off the rules
// that compare with the fee.
PaymentDialog::PaymentDialog(QWidget *parent, const BookingModel &booking)
    : QDialog(parent)
    , _fee(booking.consultationFee.value_or(0))
{
    setObjectName(QStringLiteral("paymentDialog"));
    // The dialog deletes itself once closed, so a pointer to it, or to the fields it gives out,
    // must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update Payment"));
    setFixedWidth(360);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Update Payment"), this);
    title->setProperty("heading", "card");
    layout->addWidget(title);

    layout->addWidget(new QLabel(QStringLiteral("Paid Amount (₹)"), this));
    _amount = new QLineEdit(this);
    _amount->setObjectName(QStringLiteral("paidAmount"));
    _amount->setAccessibleName(QStringLiteral("Paid Amount (₹)"));
    MoneyField::install(_amount);
    _amount->addAction(MaterialIcons::icon(MaterialIcons::Glyph::currencyRupee, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    // The exact amount: a rounded one would be sent back as a change nobody made.
    _amount->setText(booking.paidAmount ? MoneyInput::fieldText(*booking.paidAmount) : QString());
    layout->addWidget(_amount);
    if (_fee > 0) {
        auto *hint = new QLabel(QStringLiteral("Fee ") + fmtAmount(_fee), this);
        hint->setObjectName(QStringLiteral("feeHint"));
        hint->setProperty("tone", "muted");
        layout->addWidget(hint);
    }
    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("paymentError"));
    _error->setTextFormat(Qt::PlainText);
    _error->setProperty("tone", "danger");
    _error->hide();
    layout->addWidget(_error);

    layout->addWidget(new QLabel(QStringLiteral("Payment Status"), this));
    _status = new QComboBox(this);
    _status->setObjectName(QStringLiteral("paymentStatus"));
    _status->setAccessibleName(QStringLiteral("Payment Status"));
    // The label is for the eye; the status value itself travels as the item's data, which _save
    // reads back.
    for (const QString &s :
        { BookingPaymentStatus::pending, BookingPaymentStatus::partial, BookingPaymentStatus::paid })
        _status->addItem(BookingPaymentStatus::label(s), s);
    const int start = _status->findData(booking.paymentStatus.value_or(BookingPaymentStatus::pending));
    // A status that is not among the three gives -1 from findData, and the box then starts on the
    // first entry, pending.
    _status->setCurrentIndex(start >= 0 ? start : 0);
    layout->addWidget(_status);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelPayment"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("savePayment"));
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    // textEdited fires for the user's typing only, so an old message goes away as soon as the
    // amount is being corrected.
    connect(_amount, &QLineEdit::textEdited, this, [this] { _error->hide(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &PaymentDialog::_save);
    _amount->setFocus();
    _amount->selectAll();
}

// Reads both fields afresh on each press, so a refused entry can be corrected and saved again.
void PaymentDialog::_save()
{
    const MoneyInput::Reading typed = MoneyField::read(_amount, QStringLiteral("paid amount"));
    const std::optional<double> amount = typed.value;
    const QString status = _status->currentData().toString();
    // Text the money field itself refuses is reported in its own words; the payment rules see only
    // an amount it could read, or none.
    if (const auto problem = typed.refused() ? typed.problem : PaymentRules::check(amount, _fee, status)) {
        _error->setText(*problem);
        _error->show();
        return;
    }
    // `amount` surely holds a value here, because the rules refuse a missing one. `_payment` must
    // be set before accept(), which emits finished and so delivers it.
    _payment = Payment { *amount, status };
    accept();
}

Future<std::optional<PaymentDialog::Payment>> PaymentDialog::ask(QWidget *parent, const BookingModel &booking)
{
    Future<std::optional<Payment>> answer;
    auto *dialog = new PaymentDialog(parent, booking);
    // finished comes after Save and after Cancel alike; without a save `_payment` is still empty,
    // and the caller gets none.
    connect(dialog, &QDialog::finished, dialog, [dialog, answer]() mutable { answer.resolve(dialog->_payment); });
    openClosingOnClickOutside(dialog);
    return answer;
}
