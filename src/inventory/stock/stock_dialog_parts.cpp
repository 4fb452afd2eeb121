#include "stock_dialog_parts.h"

#include "busy_button.h"

#include "write_sender.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace StockDialogParts
{

QLabel *label(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(objectName);
    return l;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QStringLiteral("dialogHint"), parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px;"));
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QString(), parent);
    l->setStyleSheet(QStringLiteral("font-size: 12px; color: #6B7280;"));
    return l;
}

Future<bool> openModal(QDialog *dialog)
{
    Future<bool> result;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto unsure = std::make_shared<bool>(false);
    if (auto *sender = dialog->findChild<WriteSender *>()) {
        QObject::connect(sender, &WriteSender::finished, dialog, [unsure](WriteOutcome outcome) {
            if (outcome == WriteOutcome::Unknown)
                *unsure = true;
        });
    }
    QObject::connect(dialog, &QDialog::finished, dialog,
        [result, unsure](int code) mutable { result.resolve(code == QDialog::Accepted || *unsure); });
    dialog->open();
    return result;
}

QWidget *toastTarget(QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget() : dialog;
}

ActionRow addActionRow(QDialog *dialog, QBoxLayout *outer, const QString &actionText, const QString &actionName)
{
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ActionRow row;
    row.cancel = new QPushButton(QObject::tr("Cancel"), dialog);
    row.cancel->setObjectName(QStringLiteral("cancelButton"));
    row.cancel->setAutoDefault(false);
    row.action = new BusyButton(actionText, dialog);
    row.action->setObjectName(actionName);
    row.action->setAutoDefault(false);
    buttons->addWidget(row.cancel);
    buttons->addWidget(row.action);
    outer->addLayout(buttons);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

void setSending(const ActionRow &row, bool sending)
{
    row.cancel->setEnabled(!sending);
    row.action->setEnabled(!sending);
    row.action->setBusy(sending);
}

WriteSender *addSender(QDialog *dialog, const ActionRow &row, const WriteWording &wording)
{
    auto *sender = new WriteSender(dialog, wording);
    sender->holdWhileSending({row.cancel, row.action});
    sender->holdOpen(dialog);
    QPointer<BusyButton> action = row.action;
    QObject::connect(sender, &WriteSender::sendingChanged, dialog, [action](bool sending) {
        if (action)
            action->setBusy(sending);
    });
    return sender;
}

} // namespace StockDialogParts
