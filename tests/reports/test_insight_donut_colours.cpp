#include "views/insight_donut_widget.h"

#include "app_theme.h"

#include <QTest>

#include <cmath>

class TestInsightDonutColours : public QObject
{
    Q_OBJECT

private slots:
    void channelColor_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QColor>("color");
        QTest::newRow("first teal") << 0 << 6 << QColor(0x0F9D7A);
        QTest::newRow("second amber") << 1 << 6 << QColor(0xF59E0B);
        QTest::newRow("sixth grey") << 5 << 6 << QColor(0x6B7280);
        QTest::newRow("seventh of eight teal again") << 6 << 8 << QColor(0x0F9D7A);
        QTest::newRow("last of seven beside the first teal: red") << 6 << 7 << QColor(0xEF4444);
    }
    void channelColor()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QColor, color);
        QCOMPARE(InsightDonutWidget::channelColor(index, count), color);
    }

    /// Neighbouring slices, the last beside the first included, differ
    /// clearly in both themes: teal beside green (the old fourth colour)
    /// is 29 apart, too close to tell on a counter screen.
    void neighbouringSlices_differClearly_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void neighbouringSlices_differClearly()
    {
        QFETCH(bool, dark);
        const AppTheme::Colors colors = dark ? AppTheme::dark() : AppTheme::light();
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
        };
        QVERIFY(distance(QColor(0x0F9D7A), QColor(0x10B981)) < 100);
        for (int count = 2; count <= 13; ++count) {
            for (int i = 0; i < count; ++i) {
                const int next = (i + 1) % count;
                const QColor a = AppTheme::chartColor(colors, i, count);
                const QColor b = AppTheme::chartColor(colors, next, count);
                QVERIFY2(distance(a, b) >= 100,
                    qPrintable(QStringLiteral("%1 channels: %2 beside %3").arg(count).arg(a.name(), b.name())));
            }
        }
    }
};

QTEST_MAIN(TestInsightDonutColours)
#include "test_insight_donut_colours.moc"
