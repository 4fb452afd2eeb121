/*
 * Asks for a time of day in a small dialog and hands the answer back through a future. `pick`
 * makes the dialog, connects its end to the future, opens it and returns without waiting. However
 * the dialog finishes, the future gets either a time or none.
 */
#include "time_pick_dialog.h"

#include "ok_cancel_buttons.h"
#include "outside_click_closer.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

QString shortTimeFormat()
{
    // The chips beside the field read "16:15 - 16:30": one form in one dialog.
    return QStringLiteral("HH:mm");
}

TimePickDialog::TimePickDialog(QWidget *parent, const QTime &initial)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("timePickDialog"));
    // `pick` gives its caller only the future, so closing is what frees the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Time"));
    auto *layout = new QVBoxLayout(this);
    _edit = new QTimeEdit(initial, this);
    _edit->setObjectName(QStringLiteral("timePickEdit"));
    _edit->setDisplayFormat(shortTimeFormat());
    layout->addWidget(_edit);
    QDialogButtonBox *buttons = okCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("timePickOk"));
    layout->addWidget(buttons);
    _edit->setFocus();
}

Future<std::optional<QTime>> TimePickDialog::pick(QWidget *parent, const QTime &initial)
{
    Future<std::optional<QTime>> picked;
    auto *dialog = new TimePickDialog(parent, initial);
    connect(dialog, &QDialog::finished, dialog, [dialog, picked](int result) mutable {
        // Rebuilt from hour and minute because the field shows no seconds: an initial 16:15:40
        // accepted as it stands comes back as 16:15:00.
        if (result == QDialog::Accepted)
            picked.resolve(QTime(dialog->_edit->time().hour(), dialog->_edit->time().minute()));
        else
            picked.resolve(std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return picked;
}
