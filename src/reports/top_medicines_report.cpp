/*
 * Builds the top medicines export table along with its share texts and rank colours. The table
 * needs the total revenue before its first row, so it walks the list twice, and it numbers the
 * medicines in the order given without sorting them.
 */
#include "top_medicines_report.h"

#include "formats.h"

namespace TopMedicinesReport
{

double totalRevenue(const QList<TopMedicine> &medicines)
{
    double sum = 0;
    for (const TopMedicine &m : medicines)
        sum += m.revenue;
    return sum;
}

QString shareText(double revenue, double total)
{
    // A revenue of 50 out of 150 gives "33.3%"; the check on `total` avoids dividing by zero.
    return QString::number(total > 0 ? revenue / total * 100 : 0.0, 'f', 1) + u'%';
}

QColor rankColor(int rank)
{
    QColor amber(0xF59E0B);
    if (rank == 1)
        return amber;
    if (rank == 3) {
        amber.setAlphaF(0.7f);
        return amber;
    }
    return QColor(0x6B7280);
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
    const double total = totalRevenue(medicines);
    // The 64-bit sum leaves room for many large quantities.
    qint64 qty = 0;
    int rank = 0;
    for (const TopMedicine &m : medicines) {
        t.rows.append({ QString::number(++rank), m.itemName, QString::number(m.qtySold), fmtMoney(m.revenue),
            shareText(m.revenue, total) });
        qty += m.qtySold;
    }
    // The share here is fixed text, as rounded rows need not add up: three equal shares show 33.3%
    // each, or 99.9% together.
    t.footer = QStringList { QString(), QStringLiteral("TOTAL"), QString::number(qty), fmtMoney(total),
        QStringLiteral("100%") };
    return t;
}

} // namespace TopMedicinesReport
