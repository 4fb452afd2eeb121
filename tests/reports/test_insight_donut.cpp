/*
 * Checks the arithmetic and colours of the insight donut without painting it: how shares become
 * arcs, which colour a channel gets, and how much room the ring leaves for its stroke. The data
 * slots feed the arc and colour tests row by row. One further test walks the chart colours of both
 * themes to make sure that slices side by side can be told apart.
 */
#include "figures/insight_donut.h"

#include "app_theme.h"

#include <QtTest>

#include <cmath>

using InsightDonut::Arc;

Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<InsightDonut::Arc>)

class TestInsightDonut : public QObject
{
    Q_OBJECT

private slots:
    void arcs_data()
    {
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<QList<Arc>>("expected");
        const QColor teal(0x0F9D7A), amber(0xF59E0B), blue(0x3B82F6);
        QTest::newRow("none") << QList<double> {} << QList<Arc> {};
        // Angles start at -90, the top, and each arc begins where the last one ended: 0.6 x 360 is
        // 216, so the second starts at 126, and 108 more puts the third at 234. Its 36 degrees end
        // at 270, the top again.
        QTest::newRow("6, 3 and 1 bookings from the top, clockwise") << QList<double> { 0.6, 0.3,
            0.1 } << QList<Arc> { { -90, 216, teal }, { 126, 108, amber }, { 234, 36, blue } };
        QTest::newRow("one channel: the full ring") << QList<double> { 1.0 } << QList<Arc> { { -90, 360, teal } };
        // The middle share yields no arc, yet the third is still blue and not amber. Colours go by
        // position in the input, so a channel keeps its colour when another one drops to zero.
        QTest::newRow("an empty share draws nothing and keeps its colour slot")
            << QList<double> { 0.5, 0.0, 0.5 } << QList<Arc> { { -90, 180, teal }, { 90, 180, blue } };
    }
    void arcs()
    {
        QFETCH(QList<double>, fractions);
        QFETCH(QList<Arc>, expected);
        const QList<Arc> got = InsightDonut::arcs(fractions);
        // The sizes are compared first, because QCOMPARE leaves the test on a mismatch and the
        // loop can then index both lists.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).startDegrees, expected.at(i).startDegrees);
            QCOMPARE(got.at(i).sweepDegrees, expected.at(i).sweepDegrees);
            QCOMPARE(got.at(i).color, expected.at(i).color);
        }
    }

    void channelColor_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QColor>("color");
        QTest::newRow("first teal") << 0 << 6 << QColor(0x0F9D7A);
        QTest::newRow("second amber") << 1 << 6 << QColor(0xF59E0B);
        QTest::newRow("sixth grey") << 5 << 6 << QColor(0x6B7280);
        // The colours repeat after six, so index 6 is back at teal. With eight channels its
        // neighbours are the sixth and the eighth, and no teal touches it.
        QTest::newRow("seventh of eight teal again") << 6 << 8 << QColor(0x0F9D7A);
        // With seven channels index 6 is the last slice and meets the first one at the top. Teal
        // would sit beside teal there, so it takes red instead. This is why the function needs the
        // count as well as the index.
        QTest::newRow("last of seven beside the first teal: red") << 6 << 7 << QColor(0xEF4444);
    }
    void channelColor()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QColor, color);
        QCOMPARE(InsightDonut::channelColor(index, count), color);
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
        // The straight-line distance between two colours, with red, green and blue as the three
        // axes.
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
        };
        // A check on the measure itself: teal and green differ by 1, 28 and 7, a distance of about
        // 28.9, so the limit of 100 below would refuse that pair.
        QVERIFY(distance(QColor(0x0F9D7A), QColor(0x10B981)) < 100);
        // Up to 13 channels the six colours are used twice over, and both 7 and 13 leave a single
        // slice past a full round, the case where the last would match the first.
        for (int count = 2; count <= 13; ++count) {
            for (int i = 0; i < count; ++i) {
                // The remainder brings the last slice back to the first, as the ring closes on
                // itself.
                const int next = (i + 1) % count;
                const QColor a = AppTheme::chartColor(colors, i, count);
                const QColor b = AppTheme::chartColor(colors, next, count);
                QVERIFY2(distance(a, b) >= 100,
                    qPrintable(QStringLiteral("%1 channels: %2 beside %3").arg(count).arg(a.name(), b.name())));
            }
        }
    }

    void ringSide_leavesRoomForTheStroke()
    {
        // A side of 150 leaves 26 for the stroke. A pen centred on the ring reaches half its width
        // out on either side, so ring and stroke together must stay under the full side or the
        // edge would be cut off.
        QCOMPARE(InsightDonut::ringSide(150), 124.0);
        QVERIFY(InsightDonut::ringSide(150) + InsightDonut::strokeWidth < 150);
    }
};

QTEST_GUILESS_MAIN(TestInsightDonut)
#include "test_insight_donut.moc"
