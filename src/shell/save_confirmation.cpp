#include "save_confirmation.h"

#include "write_sender.h"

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
    steps.hold();
    if (!_sender->wouldAsk(request)) {
        _confirm(steps);
        return;
    }
    _sender->askSendAgain().then(this, [this, steps](bool again) {
        if (again) {
            _confirm(steps);
            return;
        }
        _confirming = false;
        steps.release();
    });
}

void SaveConfirmation::_confirm(const Steps &steps)
{
    QDialog *dialog = steps.dialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, steps](int result) {
        _confirming = false;
        if (result == QDialog::Accepted)
            steps.send();
        else
            steps.release();
    });
    dialog->open();
}
