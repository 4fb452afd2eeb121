/*
 * Checks the Top Medicines table that TopMedicinesReport builds: its title, headers, row order,
 * percentage shares and footer, and the tone given to a rank. Qt Test runs a slot once for each
 * row of the _data slot that shares its name. The figures are built in memory and compared as
 * finished strings, so rounding and number format are part of what is checked.
 */
#include "figures/top_medicines_report.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(ReportTone)

class TestTopMedicinesFigures : public QObject
{
    Q_OBJECT

private slots:
    void shares_data()
    {
        QTest::addColumn<QList<double>>("revenues");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("600, 300, 100") << QList<double> { 600, 300, 100 } << QStringList { "60.0%", "30.0%", "10.0%" };
        // The shares add up to the footer's 100% (largest remainder).
        QTest::newRow("thirds") << QList<double> { 1, 1, 1 } << QStringList { "33.4%", "33.3%", "33.3%" };
        // One sixth is 16.66%, cut to 16.6. Six times 16.6 is 99.6, which leaves four tenths, and
        // with equal remainders they go to the first four rows.
        QTest::newRow("sixths: the earlier ones take the tenths left over") << QList<double> { 1, 1, 1, 1, 1,
            1 } << QStringList { "16.7%", "16.7%", "16.7%", "16.7%", "16.6%", "16.6%" };
        // Of a total of 1000 the exact shares are 99.86, 0.07 and 0.07. Cut to tenths they leave
        // two tenths over, and a remainder of 0.07 beats one of 0.06. Plain rounding would give
        // 99.9 + 0.1 + 0.1, which is 100.1.
        QTest::newRow("the largest remainders take them")
            << QList<double> { 998.6, 0.7, 0.7 } << QStringList { "99.8%", "0.1%", "0.1%" };
        // With a total of zero there is nothing to divide by: the rows read 0.0%, while the footer
        // checked in shares() still reads 100%.
        QTest::newRow("nothing earned") << QList<double> { 0, 0 } << QStringList { "0.0%", "0.0%" };
    }
    void shares()
    {
        QFETCH(QList<double>, revenues);
        QFETCH(QStringList, shares);
        QList<TopMedicine> list;
        for (double r : revenues)
            list.append(TopMedicine { QStringLiteral("M%1").arg(list.size() + 1), 10, r });
        const ExportTable t = TopMedicinesReport::table(list, "sub");
        QStringList got;
        for (const QStringList &row : t.rows)
            got << row.at(4);
        QCOMPARE(got, shares);
        QCOMPARE(t.footer->last(), QStringLiteral("100%"));
    }

    // The first row earns less than the second and still ranks 1, so the table must not sort by
    // revenue itself.
    void table_ranksInTheBackendsOrder()
    {
        const ExportTable t
            = TopMedicinesReport::table({ { "Paracetamol 500", 120, 600 }, { "Azithro, 250", 30, 900.5 } },
                "01/06/2025 → 10/06/2025 • Generated x");
        QCOMPARE(t.title, QStringLiteral("Top Medicines"));
        QCOMPARE(t.headers, (QStringList { "#", "Medicine", "Qty sold", "Revenue", "Share" }));
        QCOMPARE(t.rows,
            (QList<QStringList> { { "1", "Paracetamol 500", "120", "600.00", "40.0%" },
                { "2", "Azithro, 250", "30", "900.50", "60.0%" } }));
        QCOMPARE(*t.footer, (QStringList { "", "TOTAL", "150", "1500.50", "100%" }));
        QCOMPARE(t.moneyColumns, (QSet<int> { 3 }));
    }

    void emptyList_keepsTheFooter()
    {
        const ExportTable t = TopMedicinesReport::table({}, "sub");
        QVERIFY(t.rows.isEmpty());
        QCOMPARE(*t.footer, (QStringList { "", "TOTAL", "0", "0.00", "100%" }));
    }

    void rankTone_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<ReportTone>("tone");
        QTest::newRow("first amber") << 1 << ReportTone::warning;
        QTest::newRow("second grey") << 2 << ReportTone::muted;
        QTest::newRow("third soft amber") << 3 << ReportTone::warningFaded;
        QTest::newRow("fourth grey") << 4 << ReportTone::muted;
    }
    void rankTone()
    {
        QFETCH(int, rank);
        QFETCH(ReportTone, tone);
        QCOMPARE(TopMedicinesReport::rankTone(rank), tone);
    }
};

QTEST_GUILESS_MAIN(TestTopMedicinesFigures)
#include "test_top_medicines_figures.moc"
