/*
 * Shows two independent month calendars side by side and reads the chosen period from them.
 * Neither calendar limits the other, so the days may be picked in either order; `startDate` and
 * `endDate` sort them on every read.
 */
#include "report_range_picker.h"

#include "report_panel_frame.h"

#include "month_calendar.h"
#include "ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

MonthCalendar *calendar(
    const QDate &initial, const QDate &first, const QDate &last, const QString &name, QWidget *parent)
{
    auto *c = new MonthCalendar(parent);
    c->setObjectName(name);
    c->setRange(first, last);
    // An initial day outside the limits moves to the nearer one: with a last day of 31 March, 5
    // April becomes 31 March. `std::clamp` requires that `first` is not after `last`.
    c->setSelectedDate(std::clamp(initial, first, last));
    c->setMinimumWidth(MonthCalendar::pickerWidth);
    return c;
}

} // namespace

ReportRangePicker::ReportRangePicker(
    const QDate &start, const QDate &end, const QDate &first, const QDate &last, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("reportRangePicker"));
    setWindowTitle(QStringLiteral("Custom period"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout();
    grid->addWidget(reportLabel(QStringLiteral("From"), QStringLiteral("font-weight: 600;"), this), 0, 0);
    grid->addWidget(reportLabel(QStringLiteral("To"), QStringLiteral("font-weight: 600;"), this), 0, 1);
    _from = calendar(start, first, last, QStringLiteral("fromCalendar"), this);
    _to = calendar(end, first, last, QStringLiteral("toCalendar"), this);
    grid->addWidget(_from, 1, 0);
    grid->addWidget(_to, 1, 1);
    layout->addLayout(grid);
    // The day buttons leave Enter to the window: OK, the default, takes the range.
    QDialogButtonBox *buttons = okCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("rangeOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("rangeCancel"));
    layout->addWidget(buttons);
    // Keyboard use starts on the selected first day, if the calendar has a button for it.
    if (QToolButton *day = _from->selectedButton())
        day->setFocus();
}

ReportRangePicker::~ReportRangePicker() = default;

// With 20 May under From and 3 May under To this gives 3 May, and `endDate` gives 20 May. The same
// day in both makes a period of one day.
QDate ReportRangePicker::startDate() const
{
    return std::min(_from->selectedDate(), _to->selectedDate());
}

QDate ReportRangePicker::endDate() const
{
    return std::max(_from->selectedDate(), _to->selectedDate());
}
