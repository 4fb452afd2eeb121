/*
 * Puts Cancel and the main action at the right of one row and ties them to the dialog. Cancel
 * rejects the dialog from here, while the action's click is left for the owner to connect. After
 * holdWhileSending the sender holds both buttons and the dialog, and its sendingChanged signal
 * turns the action's busy state on and off.
 */
#include "dialog_footer.h"

#include "busy_button.h"
#include "busy_spinner.h"
#include "ok_cancel_buttons.h"
#include "write_sender.h"

#include <QDialog>
#include <QHBoxLayout>

#include <algorithm>

namespace
{

// Wide enough that a short label ("Add", "Save") still reads as the main action.
constexpr int kActionMinWidth = 120;

} // namespace

DialogFooter::DialogFooter(QDialog *dialog, const QString &actionText, const QString &actionName)
    : QWidget(dialog)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("dialogFooter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    setPlainCancel(_cancel);
    // Qt makes push buttons inside a dialog auto-default, which would let Enter press one of them.
    _cancel->setAutoDefault(false);
    _action = new BusyButton(actionText, this);
    _action->setObjectName(actionName);
    _action->setAutoDefault(false);
    // Raises a narrow button to 120 but keeps a larger minimum of its own: 90 becomes 120, 150
    // stays.
    _action->setMinimumWidth(std::max(kActionMinWidth, _action->minimumWidth()));
    QString spinnerName = actionName;
    if (spinnerName.endsWith(QLatin1String("Button")))
        spinnerName.chop(6);
    _action->spinner()->setObjectName(spinnerName + QStringLiteral("Spinner"));
    row->addWidget(_cancel);
    row->addWidget(_action);
    connect(_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

DialogFooter::~DialogFooter() = default;

void DialogFooter::holdWhileSending(WriteSender *sender)
{
    sender->holdWhileSending({ _cancel, _action });
    sender->holdOpen(_dialog);
    connect(sender, &WriteSender::sendingChanged, _action, &BusyButton::setBusy);
}
