#include "insight_donut.h"

#include <QtTest>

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
        const QColor teal(0x0F9D7A), blue(0x3BAFDA), amber(0xF59E0B);
        QTest::newRow("none") << QList<double> {} << QList<Arc> {};
        QTest::newRow("6, 3 and 1 bookings from the top, clockwise") << QList<double> { 0.6, 0.3,
            0.1 } << QList<Arc> { { -90, 216, teal }, { 126, 108, blue }, { 234, 36, amber } };
        QTest::newRow("one channel: the full ring") << QList<double> { 1.0 } << QList<Arc> { { -90, 360, teal } };
        QTest::newRow("an empty share draws nothing and keeps its colour slot")
            << QList<double> { 0.5, 0.0, 0.5 } << QList<Arc> { { -90, 180, teal }, { 90, 180, amber } };
    }
    void arcs()
    {
        QFETCH(QList<double>, fractions);
        QFETCH(QList<Arc>, expected);
        const QList<Arc> got = InsightDonut::arcs(fractions);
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
        QTest::addColumn<QColor>("color");
        QTest::newRow("first teal") << 0 << QColor(0x0F9D7A);
        QTest::newRow("sixth grey") << 5 << QColor(0x6B7280);
        QTest::newRow("seventh teal again") << 6 << QColor(0x0F9D7A);
        QTest::newRow("eighth blue again") << 7 << QColor(0x3BAFDA);
    }
    void channelColor()
    {
        QFETCH(int, index);
        QFETCH(QColor, color);
        QCOMPARE(InsightDonut::channelColor(index), color);
    }

    void ringSide_leavesRoomForTheStroke() { QCOMPARE(InsightDonut::ringSide(150), 134.0); }
};

QTEST_GUILESS_MAIN(TestInsightDonut)
#include "test_insight_donut.moc"
