/*
 * Runs a month calendar as a dialog that deletes itself and delivers its outcome through a future.
 * A clicked day or Enter accepts the dialog; its finished handler then resolves the future with
 * the calendar's selected date, or with none for any other result.
 */
#include "date_pick_dialog.h"

#include "month_calendar.h"
#include "outside_click_closer.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

DatePickDialog::DatePickDialog(
    QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("datePickDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    _calendar = new MonthCalendar(this);
    _calendar->setObjectName(QStringLiteral("datePickCalendar"));
    _calendar->setRange(first, last);
    // Needs first <= last, as std::clamp does: 3 May in a range of 10 to 20 May becomes 10 May.
    _calendar->setSelectedDate(std::clamp(initial, first, last));
    _calendar->setMinimumWidth(MonthCalendar::pickerWidth);
    layout->addWidget(_calendar);
    connect(_calendar, &MonthCalendar::dayClicked, this, &QDialog::accept);
    if (QToolButton *day = _calendar->selectedButton())
        day->setFocus();
}

void DatePickDialog::keyPressEvent(QKeyEvent *event)
{
    // The day buttons leave Enter to the window: here it is the pick.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The keypad's Enter arrives with KeypadModifier, hence the mask; Ctrl+Enter goes on to
        // QDialog.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

Future<std::optional<QDate>> DatePickDialog::pick(
    QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title)
{
    Future<std::optional<QDate>> picked;
    auto *dialog = new DatePickDialog(parent, initial, first, last, title);
    // Connected before opening so that no result is missed; the dialog still exists when this
    // runs, so its calendar can be read.
    connect(dialog, &QDialog::finished, dialog, [dialog, picked](int result) mutable {
        if (result == QDialog::Accepted)
            picked.resolve(dialog->_calendar->selectedDate());
        else
            picked.resolve(std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return picked;
}
