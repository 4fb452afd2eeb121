#include "stock_dialog_parts.h"
#include "app_theme.h"

#include "busy_button.h"

#include "clock.h"
#include "date_box.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "write_sender.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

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
    AppTheme::setSheet(l, QStringLiteral("color: @mutedText; font-size: 12px;"));
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QString(), parent);
    AppTheme::setSheet(l, QStringLiteral("font-size: 12px; color: @mutedText;"));
    return l;
}

QVBoxLayout *addColumn(QDialog *dialog, QBoxLayout *outer, int width)
{
    auto *content = new QWidget(dialog);
    content->setFixedWidth(width);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 1);
    return layout;
}

QLabel *addTitle(QDialog *dialog, QBoxLayout *outer)
{
    QLabel *title = label(dialog->windowTitle(), QString(), dialog);
    title->setProperty("heading", "card");
    outer->addWidget(title);
    return title;
}

QDateEdit *dateField(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    const QDate today = Platform::clock().now().date();
    auto *date = new DateBox(parent);
    date->setObjectName(objectName);
    date->setAccessibleName(accessibleName);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    date->setDateRange(QDate(2020, 1, 1), today.addDays(365));
    date->setDate(today);
    return date;
}

Future<bool> openClosingOutside(QDialog *dialog)
{
    Future<bool> result;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}

std::function<void()> whileAlive(QWidget *owner, std::function<void()> reload)
{
    QPointer<QWidget> guard(owner);
    return [guard, reload = std::move(reload)] {
        if (guard && reload)
            reload();
    };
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
    row.cancel->setProperty("variant", QStringLiteral("text"));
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

WriteSender *addPickSender(
    QDialog *dialog, const ActionRow &row, const WriteWording &wording, std::function<void(bool)> sending)
{
    auto *sender = new WriteSender(dialog, wording);
    sender->holdOpen(dialog);
    QPointer<BusyButton> action = row.action;
    QObject::connect(sender, &WriteSender::sendingChanged, dialog, [action, sending = std::move(sending)](bool on) {
        if (action)
            action->setBusy(on);
        sending(on);
    });
    return sender;
}

Future<QJsonObject> countAnswer(const Future<int> &count, const QString &key)
{
    return count.map([key](const int &n) { return QJsonObject { { QStringLiteral("success"), true }, { key, n } }; });
}

} // namespace StockDialogParts
