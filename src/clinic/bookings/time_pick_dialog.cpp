#include "time_pick_dialog.h"

#include "outside_click_closer.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

QString shortTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return format;
}

TimePickDialog::TimePickDialog(QWidget *parent, const QTime &initial)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("timePickDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Time"));
    auto *layout = new QVBoxLayout(this);
    _edit = new QTimeEdit(initial, this);
    _edit->setObjectName(QStringLiteral("timePickEdit"));
    _edit->setDisplayFormat(shortTimeFormat());
    layout->addWidget(_edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("timePickOk"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    _edit->setFocus();
}

Future<std::optional<QTime>> TimePickDialog::pick(QWidget *parent, const QTime &initial)
{
    Future<std::optional<QTime>> picked;
    auto *dialog = new TimePickDialog(parent, initial);
    connect(dialog, &QDialog::finished, dialog, [dialog, picked](int result) mutable {
        if (result == QDialog::Accepted)
            picked.resolve(QTime(dialog->_edit->time().hour(), dialog->_edit->time().minute()));
        else
            picked.resolve(std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return picked;
}
