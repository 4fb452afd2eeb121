/*
 * Checks how a list of fractions becomes donut arcs, and how large the ring is for a given side. A
 * data row feeds one run of the arc test, which compares start, sweep and channel index arc by
 * arc.
 */
#include "figures/insight_donut.h"

#include <QTest>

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
        QTest::newRow("none") << QList<double> {} << QList<Arc> {};
        // The sweep is 360 times the fraction, and an arc starts where the one before it ended:
        // 0.6 * 360 = 216, then -90 + 216 = 126.
        QTest::newRow("6, 3 and 1 bookings from the top, clockwise")
            << QList<double> { 0.6, 0.3, 0.1 } << QList<Arc> { { -90, 216, 0 }, { 126, 108, 1 }, { 234, 36, 2 } };
        QTest::newRow("one channel: the full ring") << QList<double> { 1.0 } << QList<Arc> { { -90, 360, 0 } };
        QTest::newRow("an empty share draws nothing and keeps its channel")
            << QList<double> { 0.5, 0.0, 0.5 } << QList<Arc> { { -90, 180, 0 }, { 90, 180, 2 } };
    }
    void arcs()
    {
        QFETCH(QList<double>, fractions);
        QFETCH(QList<Arc>, expected);
        const QList<Arc> got = InsightDonut::arcs(fractions);
        // Sizes come first: a failed QCOMPARE returns, so the loop cannot read past the end of
        // expected.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).startDegrees, expected.at(i).startDegrees);
            QCOMPARE(got.at(i).sweepDegrees, expected.at(i).sweepDegrees);
            QCOMPARE(got.at(i).channel, expected.at(i).channel);
        }
    }

    void ringSide_leavesRoomForTheStroke()
    {
        QCOMPARE(InsightDonut::ringSide(150), 124.0);
        QVERIFY(InsightDonut::ringSide(150) + InsightDonut::strokeWidth < 150);
    }
};

QTEST_GUILESS_MAIN(TestInsightDonut)
#include "test_insight_donut.moc"
