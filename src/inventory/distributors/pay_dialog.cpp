#include "pay_dialog.h"
#include "app_theme.h"

#include "distributor_rules.h"
#include "unanswered_send.h"

#include "distributor_service.h"
#include "inventory_glyphs.h"
#include "service_answer.h"
#include "stock/busy_button.h"

#include "clock.h"
#include "formats.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "toast.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kNoAnswer = QStringLiteral("The server did not answer; the payment may have been recorded. "
                                         "Check the ledger before paying again.");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    AppTheme::setSheet(l, QStringLiteral("font-size: 12px; color: @mutedText;"));
    return l;
}

QWidget *toastTarget(QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget() : dialog;
}

} // namespace

PayDialog::PayDialog(const DistributorModel &distributor, QWidget *parent)
    : QDialog(parent)
    , _distributor(distributor)
{
    setObjectName(QStringLiteral("payDialog"));
    setWindowTitle(QStringLiteral("Pay \u2014 ") + distributor.name);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(this);
    title->setTextFormat(Qt::PlainText);
    title->setText(windowTitle());
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    outer->addWidget(title);

    auto *content = new QWidget(this);
    content->setFixedWidth(400);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *due = new QLabel(QStringLiteral("Due: ") + fmtMoney(distributor.due), content);
    due->setObjectName(QStringLiteral("payDue"));
    due->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(due,
        QStringLiteral("background: @error:0.08; color: @error; font-weight: 700; border-radius: 8px; padding: 10px;"));
    layout->addWidget(due);

    const QColor iconColor = AppTheme::current().mutedText;
    layout->addWidget(caption(QStringLiteral("Amount \u20B9 *"), content));
    _amount = new QLineEdit(content);
    _amount->setObjectName(QStringLiteral("payAmount"));
    _amount->setAccessibleName(QStringLiteral("Amount \u20B9 *"));
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _amount->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::currencyRupee, iconColor, 18), QLineEdit::LeadingPosition);
    layout->addWidget(_amount);
    _amountError = new QLabel(content);
    _amountError->setObjectName(QStringLiteral("payAmountError"));
    _amountError->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_amountError, QStringLiteral("color: @error; font-size: 12px;"));
    _amountError->hide();
    layout->addWidget(_amountError);

    auto *row = new QHBoxLayout();
    auto *methodColumn = new QVBoxLayout();
    methodColumn->addWidget(caption(QStringLiteral("Method"), content));
    _method = new QComboBox(content);
    _method->setObjectName(QStringLiteral("payMethod"));
    _method->setAccessibleName(QStringLiteral("Method"));
    for (const char *m : { "cash", "upi", "bank", "cheque", "other" })
        _method->addItem(QString::fromLatin1(m).toUpper(), QString::fromLatin1(m));
    methodColumn->addWidget(_method);
    row->addLayout(methodColumn, 1);
    auto *dateColumn = new QVBoxLayout();
    dateColumn->addWidget(caption(QStringLiteral("Date"), content));
    const QDate today = Platform::clock().now().date();
    _date = new QDateEdit(content);
    _date->setObjectName(QStringLiteral("payDate"));
    _date->setAccessibleName(QStringLiteral("Date"));
    _date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    _date->setCalendarPopup(true);
    _date->setDateRange(QDate(2020, 1, 1), today.addDays(365));
    _date->setDate(today);
    dateColumn->addWidget(_date);
    row->addLayout(dateColumn, 1);
    layout->addLayout(row);

    layout->addWidget(caption(QStringLiteral("Note (optional)"), content));
    _note = new QLineEdit(content);
    _note->setObjectName(QStringLiteral("payNote"));
    _note->setAccessibleName(QStringLiteral("Note (optional)"));
    _note->addAction(MaterialIcons::icon(InventoryGlyph::edit, iconColor, 18), QLineEdit::LeadingPosition);
    layout->addWidget(_note);
    outer->addWidget(content);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _submit = new BusyButton(QStringLiteral("Record Payment"), this);
    _submit->setObjectName(QStringLiteral("recordPaymentButton"));
    _submit->setAutoDefault(false);
    buttons->addWidget(_cancel);
    buttons->addWidget(_submit);
    outer->addLayout(buttons);

    connect(_cancel, &QPushButton::clicked, this, &PayDialog::reject);
    connect(_submit, &QPushButton::clicked, this, &PayDialog::_save);
    connect(_amount, &QLineEdit::returnPressed, this, &PayDialog::_save);
    connect(_note, &QLineEdit::returnPressed, this, &PayDialog::_save);
    setTabOrder(_amount, _method);
    setTabOrder(_method, _date);
    setTabOrder(_date, _note);
    setTabOrder(_note, _cancel);
    setTabOrder(_cancel, _submit);
    _amount->setFocus();
}

PayDialog::~PayDialog() = default;

void PayDialog::reject()
{
    // Closing now would leave a payment in flight that nobody is told about.
    if (_saving)
        return;
    QDialog::reject();
}

void PayDialog::_setSaving(bool saving)
{
    _saving = saving;
    _cancel->setEnabled(!saving);
    _submit->setEnabled(!saving);
    _submit->setBusy(saving);
    _amount->setReadOnly(saving);
    _note->setReadOnly(saving);
    _method->setEnabled(!saving);
    _date->setEnabled(!saving);
}

void PayDialog::_save()
{
    if (_saving)
        return;
    const DistributorRules::Amount amount = DistributorRules::paymentAmount(_amount->text());
    if (!amount.value) {
        _amountError->setText(amount.error);
        _amountError->show();
        _amount->setFocus();
        return;
    }
    _amountError->hide();
    _setSaving(true);
    DistributorService()
        .payAnswer(_distributor.id, *amount.value, _date->date().toString(QStringLiteral("yyyy-MM-dd")),
            _method->currentData().toString(), _note->text().trimmed())
        .then(
            this,
            [this](const QJsonObject &answer) {
                _setSaving(false);
                if (const auto refused = ServiceAnswer::failureOf(answer, QStringLiteral("Request failed"))) {
                    showError(this, refused->message.isEmpty() ? QStringLiteral("Save failed") : refused->message);
                    return;
                }
                showSuccess(toastTarget(this), QStringLiteral("Payment recorded"));
                accept();
            },
            [this](const ApiException &e) {
                _setSaving(false);
                if (mayHaveBeenBooked(e)) {
                    showError(toastTarget(this), kNoAnswer);
                    accept();
                    return;
                }
                showError(this, e.message.isEmpty() ? QStringLiteral("Save failed") : e.message);
            });
}

Future<bool> showPayDialog(QWidget *parent, const DistributorModel &distributor)
{
    Future<bool> result;
    auto *dialog = new PayDialog(distributor, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}
