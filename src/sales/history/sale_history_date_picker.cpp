/*
 * Puts a calendar with OK and Cancel into a modal dialog that keeps the choice between two dates.
 * The calendar itself holds the choice, so `selectedDate` gives a date after Cancel too, and the
 * dialog's result has to be checked first.
 */
#include "sale_history_date_picker.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

SaleHistoryDatePicker::SaleHistoryDatePicker(const QDate &initial, const QDate &first, const QDate &last,
                                             QWidget *parent)
    : QDialog(parent), _calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("historyDatePicker"));
    setWindowTitle(QStringLiteral("Select date"));
    setModal(true);

    _calendar->setObjectName(QStringLiteral("historyCalendar"));
    _calendar->setDateRange(first, last);
    // The start date is pulled into the range: with 2023-01-01 to 2025-01-31, 2025-02-03 selects
    // 2025-01-31. An invalid date sorts before every valid one and so selects `first`.
    _calendar->setSelectedDate(initial < first ? first : (initial > last ? last : initial));
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A double-click or Enter on a day accepts at once, without OK.
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pickDateOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pickDateCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(_calendar);
    layout->addWidget(buttons);
}

SaleHistoryDatePicker::~SaleHistoryDatePicker() = default;

QDate SaleHistoryDatePicker::selectedDate() const
{
    return _calendar->selectedDate();
}
