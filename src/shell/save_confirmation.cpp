/*
 * Runs the questions that stand between a checked form and its write. begin locks the form and
 * asks about a repeat where the sender wants it; _confirm then opens the form's own dialog, which
 * ends in send or in _release. The callbacks carry their own copy of the steps, as begin has
 * returned before the clerk answers.
 */
#include "save_confirmation.h"

#include "write_sender.h"

#include <QApplication>
#include <QDialog>

SaveConfirmation::SaveConfirmation(WriteSender *sender, QWidget *view)
    : QObject(view)
    , _sender(sender)
    , _view(view)
{
}

SaveConfirmation::~SaveConfirmation() = default;

void SaveConfirmation::begin(const QByteArray &request, Steps steps)
{
    _confirming = true;
    // Holding the form disables the field the clerk was in, and Qt moves
    // the keyboard out of it; declined, the clerk goes on typing there.
    QWidget *focus = QApplication::focusWidget();
    _focusBefore = focus && _view->isAncestorOf(focus) ? focus : nullptr;
    steps.hold();
    if (!_sender->wouldAsk(request)) {
        _confirm(steps);
        return;
    }
    // With this as context, an answer that comes after the form is gone runs nothing.
    _sender->askSendAgain().then(this, [this, steps](bool again) {
        if (again) {
            _confirm(steps);
            return;
        }
        _release(steps);
    });
}

void SaveConfirmation::_confirm(const Steps &steps)
{
    QDialog *dialog = steps.dialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, steps](int result) {
        if (result == QDialog::Accepted) {
            // Cleared before send, so code called from there no longer sees a confirmation in
            // progress.
            _confirming = false;
            steps.send();
        } else {
            _release(steps);
        }
    });
    dialog->open();
}

void SaveConfirmation::_release(const Steps &steps)
{
    _confirming = false;
    steps.release();
    // The field may have been deleted, hidden or left disabled meanwhile; then the focus stays
    // where it is.
    if (_focusBefore && _focusBefore->isVisible() && _focusBefore->isEnabled())
        _focusBefore->setFocus(Qt::OtherFocusReason);
    _focusBefore.clear();
}
