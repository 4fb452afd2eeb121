/*
 * Checks that LatestLoad applies only the outcome of its newest start(), and none once the context
 * object is gone. The tests settle the futures by hand in the order they want and count the change
 * callbacks: one when a load starts, one when its outcome is applied. Outcomes arrive through the
 * event loop, which QTRY_VERIFY and qWait keep running.
 */
#include "latest_load.h"

#include <QTest>

#include <memory>

class TestLatestLoad : public QObject
{
    Q_OBJECT

private slots:
    // A slow first read answering after a second one must not replace it, whichever way either ends.
    void overtakenRead_isDroppedWhenItSettlesLate_data()
    {
        QTest::addColumn<bool>("lateFails");
        QTest::addColumn<bool>("newestFails");
        QTest::newRow("late value over value") << false << false;
        QTest::newRow("late failure over value") << true << false;
        QTest::newRow("late value over failure") << false << true;
    }
    void overtakenRead_isDroppedWhenItSettlesLate()
    {
        QFETCH(bool, lateFails);
        QFETCH(bool, newestFails);
        QObject context;
        LatestLoad<int> load;
        Future<int> first;
        Future<int> second;
        int changes = 0;
        // The lambda holds a copy of the future, which shares its state with first; settling first
        // later therefore reaches this load.
        load.start(
            &context, [first] { return first; }, QStringLiteral("Failed"), [&changes] { ++changes; });
        load.start(
            &context, [second] { return second; }, QStringLiteral("Failed"), [&changes] { ++changes; });
        QCOMPARE(changes, 2);
        if (newestFails)
            second.reject(ApiException(QStringLiteral("Down")));
        else
            second.resolve(2);
        QTRY_VERIFY(!load.isLoading());
        if (lateFails)
            first.reject(ApiException(QStringLiteral("Late")));
        else
            first.resolve(1);
        // A dropped outcome gives no sign to wait for, so the loop runs for a while to let a wrong
        // one show itself.
        QTest::qWait(20);
        // Two starts and one applied outcome make 3; had the late one been applied, it would be 4.
        QCOMPARE(changes, 3);
        // When the newest read fails, no value was ever applied, so the int is still 0 and not the
        // late 1.
        QCOMPARE(load.value(), newestFails ? 0 : 2);
        QCOMPARE(load.error(), newestFails ? QStringLiteral("Down") : QString());
    }

    // A failure without a message reads as the view's own text; the value read before it stays.
    void failure_withoutMessage_takesTheFallbackAndKeepsTheValue()
    {
        QObject context;
        LatestLoad<int> load;
        load.start(
            &context, [] { return Future<int>::resolved(5); }, QStringLiteral("Failed to load"), [] {});
        QTRY_VERIFY(!load.isLoading());
        load.start(
            &context, [] { return Future<int>::failed(ApiException(QString())); }, QStringLiteral("Failed to load"),
            [] {});
        // Right after start(), before the loop runs, the load must already count as loading and
        // show no error.
        QVERIFY(load.isLoading());
        QVERIFY(load.error().isEmpty());
        QTRY_VERIFY(!load.isLoading());
        QCOMPARE(load.error(), QStringLiteral("Failed to load"));
        QCOMPARE(load.value(), 5);
    }

    // An answer that comes after its view has gone is never applied.
    void answer_afterTheContextIsGone_isNotApplied()
    {
        auto load = std::make_unique<LatestLoad<int>>();
        auto context = std::make_unique<QObject>();
        Future<int> pending;
        int changes = 0;
        load->start(
            context.get(), [pending] { return pending; }, QStringLiteral("Failed"), [&changes] { ++changes; });
        // The context has to go before the future settles, so that the answer finds no one to go
        // to.
        context.reset();
        pending.resolve(9);
        QTest::qWait(20);
        // The one change is from start(). As the answer is never applied, the load also goes on
        // counting as loading.
        QCOMPARE(changes, 1);
        QVERIFY(load->isLoading());
    }
};

QTEST_GUILESS_MAIN(TestLatestLoad)
#include "test_latest_load.moc"
