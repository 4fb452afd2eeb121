#include "confirm_question.h"
#include "app_theme.h"
#include "modal_hold.h"
#include "ok_cancel_buttons.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

Future<bool> askConfirmation(QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel,
    ConfirmLook look, const QString &cancelLabel)
{
    const bool destructive = look == ConfirmLook::destructive;
    Future<bool> result;
    // On the window, counted as open over the view that asks: an answer that
    // rebuilds the view waits until the clerk has answered.
    auto *box = new QMessageBox(ModalHold::parentFor(parent));
    ModalHold::mark(box, parent);
    box->setObjectName(destructive ? QStringLiteral("destructiveQuestion") : QStringLiteral("confirmQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(destructive ? QMessageBox::Warning : QMessageBox::Question);
    QPushButton *cancel
        = box->addButton(cancelLabel.isEmpty() ? QObject::tr("Cancel") : cancelLabel, QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton *confirm = box->addButton(confirmLabel, QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // One filled button per question: the answer that acts. The box has
    // polished its buttons as it added them, so the hooks polish again.
    setPlainCancel(cancel);
    if (destructive)
        AppTheme::setHook(confirm, "variant", QStringLiteral("danger"));
    // Enter must not clear a clerk's entries or delete anything by accident.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // A question whose view went has nothing left to confirm.
    const QPointer<QWidget> asker(parent);
    const bool asked = parent != nullptr;
    if (parent)
        QObject::connect(parent, &QObject::destroyed, box, [box] { box->done(QMessageBox::Cancel); });
    QObject::connect(box, &QMessageBox::finished, box, [result, box, confirm, asker, asked](int) mutable {
        result.resolve((asker || !asked) && box->clickedButton() == confirm);
    });
    box->open();
    return result;
}
