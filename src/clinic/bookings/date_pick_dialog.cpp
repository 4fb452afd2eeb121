/*
 * Shows a calendar dialog and hands the chosen day back through a future. pick() creates the
 * dialog, ties its finished signal to the future and opens it, so the caller gets the future
 * before the user has answered. The dialog deletes itself on closing, so callers keep no pointer
 * to it.
 */
#include "date_pick_dialog.h"

#include "outside_click_closer.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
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
    _calendar = new QCalendarWidget(this);
    _calendar->setObjectName(QStringLiteral("datePickCalendar"));
    _calendar->setFirstDayOfWeek(Qt::Monday);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendar->setDateRange(first, last);
    // std::clamp needs first to be no later than last. With a range of 5 to 20 March, an initial 2
    // March opens at 5 March.
    _calendar->setSelectedDate(std::clamp(initial, first, last));
    layout->addWidget(_calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("datePickOk"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    _calendar->setFocus();
}

Future<std::optional<QDate>> DatePickDialog::pick(
    QWidget *parent, const QDate &initial, const QDate &first, const QDate &last, const QString &title)
{
    Future<std::optional<QDate>> picked;
    auto *dialog = new DatePickDialog(parent, initial, first, last, title);
    // Accepting and rejecting both end in finished, so this one handler resolves the future either
    // way. The calendar can still be read here, since delete-on-close defers the deletion to the
    // event loop.
    connect(dialog, &QDialog::finished, dialog, [dialog, picked](int result) mutable {
        if (result == QDialog::Accepted)
            picked.resolve(dialog->_calendar->selectedDate());
        else
            picked.resolve(std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return picked;
}
