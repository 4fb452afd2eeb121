/*
 * Feeds small sets of bookings through InsightFigures::of and checks the result twice: as
 * subtitles and maxima on the figures, and as rows of the exported table. The export is one flat
 * table whose sections are set apart by marker rows, so most tests cut out one section before
 * comparing. The test without bookings compares the whole table and thereby fixes the order of the
 * sections.
 */
#include "figures/booking_insights_report.h"

#include "report_bookings_fixture.h"

#include <QTest>

using namespace ReportFixture;

namespace
{

// Returns the rows between the given marker and the next one, without the markers. An unknown
// marker gives an empty list. Each row needs at least one cell, as the first one is read
// unchecked.
QList<QStringList> section(const ExportTable &t, const QString &marker)
{
    QList<QStringList> out;
    bool inside = false;
    for (const QStringList &row : t.rows) {
        if (row.at(0).startsWith("--- ")) {
            // Any other marker switches collecting off again, which is what ends the section.
            inside = row.at(0) == marker;
            continue;
        }
        if (inside)
            out.append(row);
    }
    return out;
}

} // namespace

class TestBookingInsightsFigures : public QObject
{
    Q_OBJECT

private slots:
    void noBookings_everyFigureIsZero_andTheExportKeepsItsMarkers()
    {
        // No bookings must not lead to a division by zero: averages and rates come out as 0.0 and
        // the busiest day as a dash.
        const InsightFigures f = InsightFigures::of({});
        QCOMPARE(f.footfallSubtitle(), QStringLiteral("Visits • 0.0/day avg • busiest: —"));
        QCOMPARE(f.retentionSubtitle(), QStringLiteral("0.0% patients visited 2+ times • avg 0.0 visits"));
        QCOMPARE(f.cancelRateText(), QStringLiteral("0.0%"));
        QCOMPARE(f.maxWeekday, 0);
        QCOMPARE(f.maxHour, 0);
        // The flag says whether the bookings carry a source. With it set and no bookings, the
        // channel section is a bare marker.
        const ExportTable t = BookingInsightsReport::table(f, true, "s");
        QCOMPARE(t.title, QStringLiteral("Booking Insights"));
        QCOMPARE(t.headers, (QStringList { "Metric", "Value", "Note" }));
        QCOMPARE(t.rows,
            (QList<QStringList> { { "--- Channel share ---", "", "" }, { "--- Footfall ---", "", "" },
                { "Total visits", "0", "" }, { "Avg per day", "0.0", "" }, { "Busiest day", "—", "" },
                { "--- Cancellation ---", "", "" }, { "Cancelled", "0", "" }, { "No-show", "0", "" },
                { "Cancel + no-show rate", "0.0%", "" }, { "Lost revenue", "0.00", "" },
                { "--- Retention ---", "", "" }, { "Unique patients", "0", "" }, { "Repeat patients", "0", "" },
                { "Repeat rate", "0.0%", "" }, { "Avg visits / patient", "0.0", "" },
                { "--- Peak hours ---", "", "" } }));
        QVERIFY(!t.footer);
    }

    void channels_sharesAndFractions()
    {
        QList<B> list;
        // Six different mobiles, then four bookings sharing "m", make seven patients although the
        // name is the same throughout. One of them came back: 1/7 is 14.3%, and 10 visits over 7
        // patients is 1.4.
        for (int i = 0; i < 6; ++i)
            list << B { .mobile = QString::number(i), .source = "qr" };
        for (int i = 0; i < 3; ++i)
            list << B { .mobile = "m", .source = "manual" };
        list << B { .mobile = "m", .source = "app" };
        const InsightFigures f = InsightFigures::of(bookings(list));
        QCOMPARE(f.channelFractions(), (QList<double> { 0.6, 0.3, 0.1 }));
        const ExportTable t = BookingInsightsReport::table(f, true, "s");
        QCOMPARE(section(t, "--- Channel share ---"),
            (QList<QStringList> {
                { "QR Scan", "6", "60.0%" }, { "Counter (Manual)", "3", "30.0%" }, { "Patient App", "1", "10.0%" } }));
        QCOMPARE(section(t, "--- Retention ---"),
            (QList<QStringList> { { "Unique patients", "7", "" }, { "Repeat patients", "1", "" },
                { "Repeat rate", "14.3%", "" }, { "Avg visits / patient", "1.4", "" } }));
    }

    void withoutSource_theExportSaysChannelDataIsMissing_insteadOfOneChannelAtFullShare()
    {
        // Both bookings hold the default source "manual", so only the false flag below keeps the
        // export from showing the counter at 100%.
        const InsightFigures f = InsightFigures::of(bookings({ {}, {} }));
        const ExportTable t = BookingInsightsReport::table(f, false, "s");
        QCOMPARE(section(t, "--- Channel share ---"),
            (QList<QStringList> { { "Channel data needs the updated reports.php on the server — upload it to "
                                    "enable this chart.",
                "", "" } }));
        QCOMPARE(section(t, "--- Footfall ---").at(0), (QStringList { "Total visits", "2", "" }));
    }

    void cancellation_andPeakHours()
    {
        // Lost revenue adds the fees of cancelled bookings only: 500 + 300 = 800. The no-show's
        // 400 stays out of it, yet the no-show does count in the rate.
        QList<B> list { { .status = "cancelled", .fee = 500, .time = "00:15" },
            { .status = "cancelled", .fee = 300, .time = "12:00" },
            { .status = "no_show", .fee = 400, .time = "13:45" }, { .fee = 100, .time = "9:30" },
            { .fee = 100, .time = "13:05" } };
        // Filling up to ten makes the rate (2 + 1) / 10 = 30%. The added bookings have no time, so
        // they fall in no hour.
        while (list.size() < 10)
            list << B { .fee = 100 };
        const InsightFigures f = InsightFigures::of(bookings(list));
        QCOMPARE(f.cancelRateText(), QStringLiteral("30.0%"));
        // This is the count in the fullest hour, not the hour: 13:45 and 13:05 both fall in 1 PM.
        QCOMPARE(f.maxHour, 2);
        const ExportTable t = BookingInsightsReport::table(f, true, "s");
        QCOMPARE(section(t, "--- Cancellation ---"),
            (QList<QStringList> { { "Cancelled", "2", "" }, { "No-show", "1", "" },
                { "Cancel + no-show rate", "30.0%", "" }, { "Lost revenue", "800.00", "" } }));
        QCOMPARE(section(t, "--- Peak hours ---"),
            (QList<QStringList> {
                { "12 AM", "1", "bookings" }, { "12 PM", "1", "bookings" }, { "1 PM", "2", "bookings" } }));
    }

    void footfall_busiestDayAndAverage()
    {
        // 2025-06-02 is a Monday, 2025-06-06 a Friday.
        QList<B> list;
        for (int i = 0; i < 3; ++i)
            list << B { .date = "2025-06-02" } << B { .date = "2025-06-06" };
        const InsightFigures f = InsightFigures::of(bookings(list));
        // Six visits over the two dates that have bookings give 3.0, not 1.2 over the five days
        // from Monday to Friday. Monday and Friday tie at three, and Monday is named.
        QCOMPARE(f.footfallSubtitle(), QStringLiteral("Visits • 3.0/day avg • busiest: Mon"));
        QCOMPARE(f.maxWeekday, 3);
    }
};

QTEST_GUILESS_MAIN(TestBookingInsightsFigures)
#include "test_booking_insights_figures.moc"
