#pragma once

#include "month_calendar.h"

#include <QTest>
#include <QToolButton>

namespace CalendarClicks
{

/// Turns `calendar` to the month of `day` with its month arrows and clicks
/// the day, as a clerk does; fails the test when the day cannot be clicked.
/// Only for tests that link the shell.
inline void clickDay(MonthCalendar *calendar, const QDate &day)
{
    QVERIFY(calendar);
    const QDate month(day.year(), day.month(), 1);
    const char *arrow = month < calendar->shownMonth() ? "previousMonth" : "nextMonth";
    for (int i = 0; i < 240 && calendar->shownMonth() != month; ++i)
        QTest::mouseClick(calendar->findChild<QToolButton *>(QString::fromLatin1(arrow)), Qt::LeftButton);
    QToolButton *button = calendar->dayButton(day);
    QVERIFY2(button && button->isEnabled(), qPrintable(day.toString(Qt::ISODate)));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace CalendarClicks
