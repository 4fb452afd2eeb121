/*
 * Walks a report load through begin, failed, applied and reset, and checks what callers then read
 * back. The number begin returns marks one load, and latest moves on whenever a newer begin or a
 * reset overtakes it. The version counts changes to the figures, separately from those marks.
 */
#include "data/report_load_state.h"

#include <QTest>

class TestReportLoadState : public QObject
{
    Q_OBJECT

private slots:
    void failed_showsTheFailureOrTheFallback_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A null message carries no text of its own, so the fallback passed to failed is shown
        // instead.
        QTest::newRow("no text") << QString() << QStringLiteral("Failed to load report");
        QTest::newRow("server's text") << QStringLiteral("Plan expired") << QStringLiteral("Plan expired");
    }

    void failed_showsTheFailureOrTheFallback()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ReportLoadState state;
        state.begin();
        state.failed(ApiException(message), QStringLiteral("Failed to load report"));
        QVERIFY(!state.loading());
        QCOMPARE(state.error(), std::optional<QString>(shown));
        // A failure keeps the figures held: they did not change.
        QCOMPARE(state.version(), quint64(0));
    }

    void begin_clearsTheLastFailureAndOvertakesTheLoadBefore()
    {
        ReportLoadState state;
        const quint64 first = state.begin();
        state.failed(ApiException(QStringLiteral("Server down")), QStringLiteral("Failed"));
        const quint64 second = state.begin();
        QVERIFY(state.loading());
        QCOMPARE(state.error(), std::optional<QString>());
        QVERIFY(first != second);
        QCOMPARE(state.latest(), second);
        state.applied();
        QVERIFY(!state.loading());
        QCOMPARE(state.version(), quint64(1));
    }

    void reset_overtakesTheLoadOnItsWayAndDropsTheFigures()
    {
        ReportLoadState state;
        state.begin();
        state.applied();
        const quint64 pending = state.begin();
        state.reset();
        QVERIFY(state.latest() != pending);
        QVERIFY(!state.loading());
        QCOMPARE(state.error(), std::optional<QString>());
        // The applied load made the version 1 and the reset makes it 2, since dropping the figures
        // changes them as well. The second begin added nothing.
        QCOMPARE(state.version(), quint64(2));
    }
};

QTEST_GUILESS_MAIN(TestReportLoadState)
#include "test_report_load_state.moc"
