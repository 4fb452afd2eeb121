/*
 * Asks a yes-or-no question and hands the result back as a future. The static call creates the
 * dialog, opens it and returns while the question is still on screen; finishing the dialog then
 * resolves the future. Callers therefore continue from the future, not from the line after the
 * call.
 */
#include "confirm_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(
    const QString &title, const QString &text, const QString &confirmLabel, bool danger, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    layout->addWidget(heading);
    auto *body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("confirmText"));
    // Plain text, so a name with angle brackets in it shows as typed instead of being read as
    // markup.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    layout->addWidget(body);
    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *confirm = buttons->addButton(confirmLabel, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    if (danger)
        confirm->setStyleSheet(QStringLiteral("QPushButton { background: #EF4444; color: white; }"));
    // A stray Enter must not clear or delete anything.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ConfirmDialog::~ConfirmDialog() = default;

Future<bool> ConfirmDialog::ask(
    QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel, bool danger)
{
    Future<bool> answer;
    auto *dialog = new ConfirmDialog(title, text, confirmLabel, danger, parent);
    // No caller gets the pointer, so the dialog has to free itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // `finished` comes after acceptance and rejection alike, and Esc or the window's close button
    // rejects, so this one connection settles the answer for each way out.
    QObject::connect(dialog, &QDialog::finished, dialog,
        [answer](int result) mutable { answer.resolve(result == QDialog::Accepted); });
    dialog->open();
    return answer;
}
