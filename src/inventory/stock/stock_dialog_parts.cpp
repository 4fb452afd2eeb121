#include "stock_dialog_parts.h"
#include "app_theme.h"

#include "busy_button.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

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
    AppTheme::setSheet(l, QStringLiteral("color: @mutedText; font-size: 12px;"));
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QString(), parent);
    AppTheme::setSheet(l, QStringLiteral("font-size: 12px; color: @mutedText;"));
    return l;
}

Future<bool> openModal(QDialog *dialog)
{
    Future<bool> result;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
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

} // namespace StockDialogParts
