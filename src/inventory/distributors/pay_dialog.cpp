#include "pay_dialog.h"

#include "distributor_rules.h"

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
#include "write_sender.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: 12px; color: #6B7280;"));
    return l;
}

} // namespace

PayDialog::PayDialog(const DistributorModel &distributor, QWidget *parent, std::function<void()> reloadList)
    : QDialog(parent)
    , _distributor(distributor)
    , _reloadList(std::move(reloadList))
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
    due->setStyleSheet(QStringLiteral(
        "background: rgba(239, 68, 68, 0.08); color: #EF4444; font-weight: 700; border-radius: 8px; padding: 10px;"));
    layout->addWidget(due);

    const QColor iconColor(0x6B, 0x72, 0x80);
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
    _amountError->setStyleSheet(QStringLiteral("color: #EF4444; font-size: 12px;"));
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
    _cancel->setAutoDefault(false);
    _submit = new BusyButton(QStringLiteral("Record Payment"), this);
    _submit->setObjectName(QStringLiteral("recordPaymentButton"));
    _submit->setAutoDefault(false);
    buttons->addWidget(_cancel);
    buttons->addWidget(_submit);
    outer->addLayout(buttons);

    _sender = new WriteSender(this,
        {QStringLiteral("the payment"), QStringLiteral("recorded"), QStringLiteral("the ledger"),
            QStringLiteral("paying"), QStringLiteral("Request failed")});
    _sender->holdWhileSending({_cancel, _submit});
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, &PayDialog::_setSaving);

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

bool PayDialog::isSaving() const
{
    return _sender->isSending();
}

void PayDialog::_setSaving(bool saving)
{
    _submit->setBusy(saving);
    _amount->setReadOnly(saving);
    _note->setReadOnly(saving);
    _method->setEnabled(!saving);
    _date->setEnabled(!saving);
}

void PayDialog::_save()
{
    if (_sender->isSending())
        return;
    const DistributorRules::Amount amount = DistributorRules::paymentAmount(_amount->text());
    if (!amount.value) {
        _amountError->setText(amount.error);
        _amountError->show();
        _amount->setFocus();
        return;
    }
    _amountError->hide();
    const int id = _distributor.id;
    const double value = *amount.value;
    const QString date = _date->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString method = _method->currentData().toString();
    const QString note = _note->text().trimmed();
    const QByteArray request
        = QStringList{QString::number(value, 'f', 2), date, method, note}.join(QChar(0x1F)).toUtf8();
    _sender->send(
        request, [id, value, date, method, note] { return DistributorService().payAnswer(id, value, date, method, note); },
        {.doneText = [](const QJsonObject &) { return QStringLiteral("Payment recorded"); },
            .done = [this](const QJsonObject &) { accept(); },
            .reload = _reloadList});
}

Future<bool> showPayDialog(QWidget *parent, const DistributorModel &distributor, std::function<void()> reloadList)
{
    Future<bool> result;
    QPointer<QWidget> guard(parent);
    auto *dialog = new PayDialog(distributor, parent, [guard, reloadList] {
        if (guard && reloadList)
            reloadList();
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}
