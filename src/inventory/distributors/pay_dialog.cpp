/*
 * Collects an amount, method, date and note for one distributor and sends them as a single
 * payment. The constructor lays out the fields and ties the action row to a WriteSender;
 * submitting runs `_save`, which checks the amount, builds a request key from the values and hands
 * the sender the request together with what follows it. While the sender is busy its signal locks
 * the fields through `_setSaving`, and a booked payment ends in `accept()`. `showPayDialog` is the
 * entry for callers and passes the outcome back as a future.
 */
#include "pay_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "distributor_rules.h"

#include "distributor_service.h"
#include "material_icons.h"
#include "service_answer.h"
#include "stock/busy_button.h"
#include "stock/stock_dialog_parts.h"

#include "formats.h"
#include "material_icons.h"
#include "money_field.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using StockDialogParts::caption;

// Keeps its own copy of the distributor, so the caller's object need not outlive the call.
PayDialog::PayDialog(const DistributorModel &distributor, QWidget *parent, std::function<void()> reloadList)
    : QDialog(parent)
    , _distributor(distributor)
    , _reloadList(std::move(reloadList))
{
    setObjectName(QStringLiteral("payDialog"));
    setWindowTitle(QStringLiteral("Pay \u2014 ") + CleanText::shown(distributor.name));
    auto *outer = new QVBoxLayout(this);
    StockDialogParts::addTitle(this, outer);

    QVBoxLayout *layout = StockDialogParts::addColumn(this, outer, 400);
    QWidget *content = layout->parentWidget();
    // The due is written once from the copy passed in; nothing here updates it while the dialog is
    // open.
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
    MoneyField::install(_amount);
    _amount->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::currencyRupee, iconColor, 18), QLineEdit::LeadingPosition);
    layout->addWidget(_amount);
    // The error label stays hidden, taking no room in the column, until `_save` turns an amount
    // down. Plain text keeps the message from being read as markup.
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
    // The upper-case form is only the label; the lower-case word is the item's data and is what
    // `_save` sends, so "UPI" on screen goes out as "upi".
    for (const char *m : { "cash", "upi", "bank", "cheque", "other" })
        _method->addItem(QString::fromLatin1(m).toUpper(), QString::fromLatin1(m));
    methodColumn->addWidget(_method);
    row->addLayout(methodColumn, 1);
    auto *dateColumn = new QVBoxLayout();
    dateColumn->addWidget(caption(QStringLiteral("Date"), content));
    _date = StockDialogParts::dateField(QStringLiteral("payDate"), QStringLiteral("Date"), content);
    dateColumn->addWidget(_date);
    row->addLayout(dateColumn, 1);
    layout->addLayout(row);

    layout->addWidget(caption(QStringLiteral("Note (optional)"), content));
    _note = new QLineEdit(content);
    _note->setObjectName(QStringLiteral("payNote"));
    _note->setAccessibleName(QStringLiteral("Note (optional)"));
    _note->addAction(MaterialIcons::icon(MaterialIcons::Glyph::edit, iconColor, 18), QLineEdit::LeadingPosition);
    layout->addWidget(_note);

    // The action row has to exist before the sender and `submitOn` below, since both are given
    // `_actions`.
    _actions = StockDialogParts::addActionRow(
        this, outer, QStringLiteral("Record Payment"), QStringLiteral("recordPaymentButton"));
    _sender = StockDialogParts::addSender(this, _actions,
        { QStringLiteral("the payment"), QStringLiteral("recorded"), QStringLiteral("the ledger"),
            QStringLiteral("paying"), QStringLiteral("Request failed") });
    // The sender decides when the fields lock and unlock, so `_save` does not touch their state
    // itself.
    connect(_sender, &WriteSender::sendingChanged, this, &PayDialog::_setSaving);
    StockDialogParts::submitOn(_actions, { _amount, _note }, this, [this] { _save(); });

    // Tab follows the fields as they read on screen and ends on the buttons; the amount takes the
    // focus because it is the one field that must be typed.
    TabChain::set({ _amount, _method, _date, _note, _actions.cancel, _actions.action });
    _amount->setFocus();
}

PayDialog::~PayDialog() = default;

bool PayDialog::isSaving() const
{
    return _sender->isSending();
}

// Read-only line edits keep their text readable and selectable during the request; a combo box has
// no read-only state, so it and the date are disabled instead. The values are left as they were,
// so a payment without a clear answer can be sent again as typed.
void PayDialog::_setSaving(bool saving)
{
    _amount->setReadOnly(saving);
    _note->setReadOnly(saving);
    _method->setEnabled(!saving);
    _date->setEnabled(!saving);
}

void PayDialog::_save()
{
    // A submit can come from a field as well as the button, so a second one during a running
    // request is dropped here.
    if (_sender->isSending())
        return;
    const DistributorRules::Amount amount = DistributorRules::paymentAmount(_amount->text());
    // Without a value the amount carries the text to show instead; the focus goes back to the
    // field and nothing is sent.
    if (!amount.value) {
        _amountError->setText(amount.error);
        _amountError->show();
        _amount->setFocus();
        return;
    }
    _amountError->hide();
    // The values are read into locals so that the request works on copies and not on the widgets.
    const int id = _distributor.id;
    const double value = *amount.value;
    const QString date = _date->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString method = _method->currentData().toString();
    // The note is trimmed before it enters the key, so a stray space at its ends does not make the
    // same payment look like a different one.
    const QString note = _note->text().trimmed();
    // The distributor is part of the key: a doubt about one payment holds no other distributor's.
    const QByteArray request
        = StockDialogParts::requestKey({ QString::number(id), QString::number(value, 'f', 2), date, method, note });
    // The key holds the amount with two decimals, so 1500 enters it as "1500.00" however it was
    // typed. The request lambda captures only copies, while `done` uses the dialog itself to close
    // it with Accepted.
    _sender->send(request,
        [id, value, date, method, note] { return DistributorService().payAnswer(id, value, date, method, note); },
        { .doneText = [](const QJsonObject &) { return QStringLiteral("Payment recorded"); },
            .done = [this](const QJsonObject &) { accept(); },
            .reload = _reloadList });
}

// `parent` serves twice: it owns the dialog, and it is the object whose life limits `reloadList`.
Future<bool> showPayDialog(QWidget *parent, const DistributorModel &distributor, std::function<void()> reloadList)
{
    return StockDialogParts::openClosingOutside(
        new PayDialog(distributor, parent, StockDialogParts::whileAlive(parent, std::move(reloadList))));
}
