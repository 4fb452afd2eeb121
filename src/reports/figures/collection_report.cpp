/*
 * Combines the backend's booking counts with money figures worked out from the held bookings, and
 * lays both out as the Collection Summary export. figures does the calculation, subtitle builds
 * the line under the title, and table only formats what it is given. When the held list is capped,
 * the counts can cover more bookings than the money does, which is why the capped note travels
 * into the subtitle.
 */
#include "collection_report.h"

#include "data/report_period.h"
#include "report_stats.h"

#include "formats.h"

namespace CollectionReport
{

Figures figures(const ReportSummary &summary, const QList<BookingModel> &bookings)
{
    Figures f;
    f.summary = summary;
    f.expected = toPaise(ReportStats::totalExpected(bookings));
    f.collected = toPaise(ReportStats::totalCollected(bookings));
    // Subtracting the amounts already in paise makes the three rows agree exactly: 80000 less
    // 50000 leaves 30000, shown as 300.00.
    f.due = f.expected - f.collected;
    f.rate = ReportStats::collectionRate(bookings);
    return f;
}

QString subtitle(const QString &rangeLabel, const QString &cappedNote, const QDateTime &generatedAt)
{
    QString out = rangeLabel;
    if (!cappedNote.isEmpty())
        out += QStringLiteral(" \u2022 ") + cappedNote;
    return out + QStringLiteral(" \u2022 Generated ") + ReportPeriod::generatedStamp(generatedAt);
}

ExportTable table(const Figures &f, const QString &rangeLabel, const QString &cappedNote, const QDateTime &generatedAt)
{
    ExportTable t;
    t.title = QStringLiteral("Collection Summary");
    t.subtitle = subtitle(rangeLabel, cappedNote, generatedAt);
    t.headers = QStringList { QStringLiteral("Metric"), QStringLiteral("Value") };
    t.rows = {
        { QStringLiteral("Total bookings"), QString::number(f.summary.total) },
        { QStringLiteral("Expected"), plainPaise(f.expected) },
        { QStringLiteral("Collected"), plainPaise(f.collected) },
        { QStringLiteral("Due"), plainPaise(f.due) },
        { QStringLiteral("Collection rate"), ReportStats::percentText(f.rate) },
        { QStringLiteral("Pending"), QString::number(f.summary.pending) },
        { QStringLiteral("Confirmed"), QString::number(f.summary.confirmed) },
        { QStringLiteral("Completed"), QString::number(f.summary.completed) },
        { QStringLiteral("Cancelled"), QString::number(f.summary.cancelled) },
    };
    // Zero-based row indexes of Expected, Collected and Due; they must be changed along with the
    // order of the rows above.
    t.moneyRows = { 1, 2, 3 };
    return t;
}

} // namespace CollectionReport
