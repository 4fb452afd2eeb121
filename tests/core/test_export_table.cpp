/*
 * Pins down how ExportTable turns a title into a slug: QTest runs the check once per data row,
 * each time on a fresh table whose title is set before fileSlug() is called.
 */
#include "export_table.h"

#include <QTest>

class TestExportTable : public QObject
{
    Q_OBJECT

private slots:
    void fileSlug_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("slug");
        QTest::newRow("two words") << "Sales History"
                                   << "sales_history";
        QTest::newRow("top medicines") << "Top Medicines"
                                       << "top_medicines";
        // One underscore stands for the whole run " -- ", not one per character.
        QTest::newRow("runs become one") << "Stock -- Alerts"
                                         << "stock_alerts";
        // The ends are not trimmed: the closing bracket leaves a final underscore.
        QTest::newRow("trailing bracket") << "Dues (Doctor)"
                                          << "dues_doctor_";
        QTest::newRow("leading blank") << " Daily"
                                       << "_daily";
        QTest::newRow("digits kept") << "GST 2026"
                                     << "gst_2026";
        // é is no ASCII letter, so é, the blank and ₹ form one run after "caf".
        QTest::newRow("non-latin letters") << QString::fromUtf8("Café ₹") << "caf_";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fileSlug()
    {
        QFETCH(QString, title);
        QFETCH(QString, slug);
        ExportTable t;
        t.title = title;
        QCOMPARE(t.fileSlug(), slug);
    }
};

QTEST_GUILESS_MAIN(TestExportTable)
#include "test_export_table.moc"
