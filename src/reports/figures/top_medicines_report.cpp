/*
 * Turns a ranked list of medicines into revenue shares, rank colours and an export table. The
 * order of the list is taken as the ranking and is not sorted here. Shares and the footer both
 * start from the revenues in paise, so they rest on the same amounts.
 */
#include "top_medicines_report.h"

#include "formats.h"
#include "percent_shares.h"

namespace TopMedicinesReport
{

qint64 totalRevenue(const QList<TopMedicine> &medicines)
{
    qint64 sum = 0;
    for (const TopMedicine &m : medicines)
        sum += toPaise(m.revenue);
    return sum;
}

QList<int> shares(const QList<TopMedicine> &medicines)
{
    // This avoids dividing by a total of 0 and still returns one entry per medicine, as table()
    // reads share[i] for every row.
    if (totalRevenue(medicines) <= 0)
        return QList<int>(medicines.size(), 0);
    QList<qint64> parts;
    parts.reserve(medicines.size());
    for (const TopMedicine &m : medicines)
        parts.append(toPaise(m.revenue));
    return PercentShares::tenths(parts);
}

ReportTone rankTone(int rank)
{
    if (rank == 1)
        return ReportTone::warning;
    if (rank == 3)
        return ReportTone::warningFaded;
    return ReportTone::muted;
}

QStringList headers()
{
    return { QStringLiteral("#"), QStringLiteral("Medicine"), QStringLiteral("Qty sold"), QStringLiteral("Revenue"),
        QStringLiteral("Share") };
}

ExportTable table(const QList<TopMedicine> &medicines, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Top Medicines");
    t.subtitle = subtitle;
    t.headers = headers();
    // Worked out once for the whole list, because a share depends on all the other rows.
    const QList<int> share = shares(medicines);
    qint64 qty = 0;
    for (int i = 0; i < medicines.size(); ++i) {
        const TopMedicine &m = medicines[i];
        t.rows.append({ QString::number(i + 1), m.itemName, QString::number(m.qtySold), plainPaise(toPaise(m.revenue)),
            PercentShares::text(share[i]) });
        qty += m.qtySold;
    }
    t.footer = QStringList { QString(), QStringLiteral("TOTAL"), QString::number(qty),
        plainPaise(totalRevenue(medicines)), QStringLiteral("100%") };
    // Zero-based index of the Revenue column.
    t.moneyColumns = { 3 };
    return t;
}

} // namespace TopMedicinesReport
