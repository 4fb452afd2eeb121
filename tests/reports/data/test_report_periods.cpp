/*
 * Fixes a clock time, asks for a named preset and compares both ends of the range to the minute.
 * The later tests take such ranges on into labels and request dates, where the time of day is
 * dropped. The current time is passed in as an argument, so the results don't depend on the day
 * the tests run.
 */
#include "data/report_period.h"

#include <QTest>
#include <QTimeZone>

namespace
{

// Seconds stay zero, so an expected end of 23:59 means exactly 23:59:00, not the last second of
// the day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

class TestReportPeriods : public QObject
{
    Q_OBJECT

private slots:
    void presetRange_data()
    {
        // The text columns must be QString: QTest stores a plain literal streamed into a row as a
        // QString.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        const QDateTime mon = at(2025, 6, 9, 11, 20);
        const QDateTime sun = at(2025, 6, 15, 18, 5);
        QTest::newRow("last week on a Monday") << "Last Week" << mon << at(2025, 6, 2) << at(2025, 6, 8, 23, 59);
        // Weeks run Monday to Sunday. Sunday 15 June still belongs to the week begun on the 9th,
        // so last week is again 2 to 8 June, as it was on that Monday.
        QTest::newRow("last week on a Sunday") << "Last Week" << sun << at(2025, 6, 2) << at(2025, 6, 8, 23, 59);
        QTest::newRow("last month across a year")
            << "Last Month" << at(2025, 1, 15, 9) << at(2024, 12, 1) << at(2024, 12, 31, 23, 59);
        QTest::newRow("last month is a leap February")
            << "Last Month" << at(2024, 3, 31, 9) << at(2024, 2, 1) << at(2024, 2, 29, 23, 59);
        // The current month counts as one of the three: February, January and December, hence 1
        // December. Six months reach back to 1 September the same way.
        QTest::newRow("last 3 months") << "Last 3 Months" << at(2025, 2, 10, 8) << at(2024, 12, 1)
                                       << at(2025, 2, 10, 8);
        QTest::newRow("last 6 months") << "Last 6 Months" << at(2025, 2, 10, 8) << at(2024, 9, 1) << at(2025, 2, 10, 8);
        // Today is one of the seven days, so the start is six days back, 10 June to 4 June, at the
        // same time of day.
        QTest::newRow("last 7 days keeps the time")
            << "Last 7 Days" << at(2025, 6, 10, 14, 30) << at(2025, 6, 4, 14, 30) << at(2025, 6, 10, 14, 30);
        QTest::newRow("yesterday ends 23:59")
            << "Yesterday" << at(2025, 3, 1, 10) << at(2025, 2, 28) << at(2025, 2, 28, 23, 59);
        QTest::newRow("today") << "Today" << at(2025, 3, 1, 10) << at(2025, 3, 1) << at(2025, 3, 1, 10);
        QTest::newRow("this month") << "This Month" << at(2025, 3, 17, 10) << at(2025, 3, 1) << at(2025, 3, 17, 10);
        QTest::newRow("this year") << "This Year" << at(2025, 3, 17, 10) << at(2025, 1, 1) << at(2025, 3, 17, 10);
        // Names match by exact case. The lower-case text is no preset and gets the range of the
        // current month.
        QTest::newRow("unknown preset") << "last week" << at(2025, 3, 17, 10) << at(2025, 3, 1) << at(2025, 3, 17, 10);
        QTest::newRow("custom is the month")
            << "Custom\u2026" << at(2025, 3, 17, 10) << at(2025, 3, 1) << at(2025, 3, 17, 10);
    }
    void presetRange()
    {
        QFETCH(QString, preset);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // The leading :: is needed because this slot has the same name as the free function and
        // hides it.
        const DateRange r = ::presetRange(preset, now);
        QCOMPARE(r.start, start);
        QCOMPARE(r.end, end);
    }

    void daySteps_areCalendarDaysAcrossAClockChange()
    {
        // Europe/London moves its clocks on 30 March 2025: a 24-hour step back
        // from 1 April 00:00 local would land on 30 March 23:00, a day early.
        const QTimeZone london("Europe/London");
        // Without zone data on the machine the test stops here, rather than comparing times in an
        // invalid zone.
        QVERIFY(london.isValid());
        const QDateTime now(QDate(2025, 4, 2), QTime(9, 0), london);
        const DateRange week = ::presetRange(QStringLiteral("Last 7 Days"), now);
        // Six calendar days back keeps 09:00 on the clock. Six times 24 hours would give 08:00, as
        // the clocks went forward in between.
        QCOMPARE(week.start, QDateTime(QDate(2025, 3, 27), QTime(9, 0), london));
        // At 00:30 on the 31st, 24 hours back is 23:30 on the 29th, because the 30th has only 23
        // hours.
        const DateRange yesterday
            = ::presetRange(QStringLiteral("Yesterday"), QDateTime(QDate(2025, 3, 31), QTime(0, 30), london));
        QCOMPARE(yesterday.start, QDateTime(QDate(2025, 3, 30), QTime(0, 0), london));
        QCOMPARE(yesterday.end, QDateTime(QDate(2025, 3, 30), QTime(23, 59), london));
    }

    void labelsAndRequestDates()
    {
        QCOMPARE(ReportPeriod::rangeLabel(at(2025, 6, 1), at(2025, 6, 10, 23, 59)),
            QStringLiteral("01/06/2025 \u2192 10/06/2025"));
        const DateRange week = ::presetRange(QStringLiteral("Last 7 Days"), at(2025, 6, 10, 14, 30));
        QCOMPARE(ReportPeriod::requestDate(week.start), QStringLiteral("2025-06-04"));
        QCOMPARE(ReportPeriod::requestDate(week.end), QStringLiteral("2025-06-10"));
        const DateRange y = ::presetRange(QStringLiteral("Yesterday"), at(2025, 6, 10, 14, 30));
        // Yesterday starts and ends on one date, so a request for it carries the same day twice.
        QCOMPARE(ReportPeriod::requestDate(y.start), ReportPeriod::requestDate(y.end));
        QCOMPARE(ReportPeriod::generatedStamp(QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9, 123))),
            QStringLiteral("2025-01-31 14:05:09.123"));
        const QStringList names = ReportPeriod::presetNames();
        QCOMPARE(names.first(), QStringLiteral("Today"));
        QCOMPARE(names.last(), QStringLiteral("Custom\u2026"));
        QCOMPARE(names.indexOf(QStringLiteral("This Month")), 4);
    }
};

QTEST_GUILESS_MAIN(TestReportPeriods)
#include "test_report_periods.moc"
