/*
 * Checks which colour a channel label gets and how charts pick series colours by index. Each test
 * takes its rows from the matching _data function. The label test calls AppTheme::apply before
 * asking for a colour, while the series test reads the light or dark palette directly and applies
 * nothing.
 */
#include "views/insight_donut_widget.h"

#include "app_theme.h"
#include "figures/report_stats.h"

#include <QSet>
#include <QTest>

class TestInsightDonutColours : public QObject
{
    Q_OBJECT

private slots:
    void channelColor_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("counter teal") << "Counter (Manual)" << QColor(0x0F9D7A);
        QTest::newRow("qr blue") << "QR Scan" << QColor(0x3BAFDA);
        QTest::newRow("app amber") << "Patient App" << QColor(0xF59E0B);
        QTest::newRow("online green") << "Online (Self)" << QColor(0x10B981);
        QTest::newRow("another source red") << "Walk-in" << QColor(0xEF4444);
        QTest::newRow("unknown grey") << "Unknown" << QColor(0x6B7280);
    }
    void channelColor()
    {
        QFETCH(QString, label);
        QFETCH(QColor, color);
        AppTheme::apply(ThemeMode::light);
        QCOMPARE(InsightDonutWidget::channelColor(label), color);
    }

    /// The series in turn, then again from the start; in the dark look too,
    /// six colours that differ from one another.
    void series_inTurnInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void series_inTurnInBothThemes()
    {
        QFETCH(bool, dark);
        const AppTheme::Colors colors = dark ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(colors.chartSeries.size(), 6);
        QCOMPARE(AppTheme::chartColor(colors, 6), AppTheme::chartColor(colors, 0));
        // The index wraps both ways: with six colours, 6 lands on 0 and -1 on 5. A bare C++
        // remainder would not do, since -1 % 6 is -1.
        QCOMPARE(AppTheme::chartColor(colors, -1), AppTheme::chartColor(colors, 5));
        // A set drops repeats, so it reaches six entries when no two colours share an rgb value.
        QSet<QRgb> seen;
        for (int i = 0; i < 6; ++i)
            seen.insert(AppTheme::chartColor(colors, i).rgb());
        QCOMPARE(seen.size(), 6);
    }
};

QTEST_MAIN(TestInsightDonutColours)
#include "test_insight_donut_colours.moc"
