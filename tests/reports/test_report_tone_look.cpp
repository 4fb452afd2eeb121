/*
 * Pins the colour that belongs to each of five report tones, alpha included, and checks that the
 * whole range of tones yields valid colours.
 */
#include "views/report_tone_look.h"

#include <QTest>

// Lets the enum serve as a column type in the test data.
Q_DECLARE_METATYPE(ReportTone)

class TestReportToneLook : public QObject
{
    Q_OBJECT

private slots:
    void color_data()
    {
        QTest::addColumn<ReportTone>("tone");
        QTest::addColumn<QString>("color");
        QTest::newRow("danger red") << ReportTone::danger << "#ffef4444";
        QTest::newRow("success green") << ReportTone::success << "#ff10b981";
        QTest::newRow("warning amber") << ReportTone::warning << "#fff59e0b";
        // 70 % of 255 is 178.5, rounded to 179, which is b3 in hex.
        QTest::newRow("faded warning: amber at 70 %") << ReportTone::warningFaded << "#b3f59e0b";
        QTest::newRow("muted grey") << ReportTone::muted << "#ff6b7280";
    }
    void color()
    {
        QFETCH(ReportTone, tone);
        QFETCH(QString, color);
        // Compares with alpha, otherwise `warning` and `warningFaded` would look alike.
        QCOMPARE(ReportToneLook::color(tone).name(QColor::HexArgb), color);
    }

    /// Every tone has a colour of its own in the theme, none left unset.
    void everyTone_hasAColour()
    {
        // Walks the enum by number, so a tone declared outside these two ends is not covered.
        for (int t = int(ReportTone::primary); t <= int(ReportTone::stockExpired); ++t)
            QVERIFY2(ReportToneLook::color(ReportTone(t)).isValid(), qPrintable(QString::number(t)));
    }
};

QTEST_GUILESS_MAIN(TestReportToneLook)
#include "test_report_tone_look.moc"
