/*
 * Checks that overlapping and repeated asks for one bill cost a single "detail" request, and that
 * clearing, forgetting or a failed answer sends the next ask to the backend again. Each test
 * queues a reply before the fetch that uses it, waits on the returned futures, and then compares
 * the number of requests received with what the cache says it holds.
 */
#include "sale_history_fixture.h"

#include "history/sale_detail_cache.h"

#include <QTest>

using namespace HistoryTest;

namespace
{

FakeBackend::Reply detailReply(int id, int delayMs = 0)
{
    FakeBackend::Reply r = FakeBackend::Reply::json(detailAnswer(bill(id, QStringLiteral("INV-%1").arg(id))));
    r.delayMs = delayMs;
    return r;
}

/// Waits for `f` to settle; true when it gave a bill with `id`.
bool resolvesTo(const Future<SalesService::Detail> &f, int id)
{
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs) || f.isFailed())
        return false;
    // Stays empty until the success handler runs. That is waited for separately, so the check does
    // not depend on the handler running at once on a finished future.
    std::optional<int> got;
    QObject context;
    f.then(&context, [&got](const SalesService::Detail &d) { got = d.first.invoiceId; }, [](const ApiException &) {});
    (void)QTest::qWaitFor([&] { return got.has_value(); }, TestWait::acrossProcessMs);
    return got == id;
}

} // namespace

class TestSaleDetailCache : public QObject
{
    Q_OBJECT

private slots:
    void twoAsksWhileOnTheWay_shareOneRequest_andTheAnswerIsKept()
    {
        Session s;
        s.backend.queue("POST", "/sales.php", detailReply(7, 200));
        SaleDetailCache cache;
        // No event loop runs between the two calls and the reply takes 200 ms, so the second ask
        // finds the first still unanswered.
        const auto first = cache.fetch(7);
        const auto second = cache.fetch(7);
        QVERIFY(resolvesTo(first, 7));
        QVERIFY(resolvesTo(second, 7));
        QCOMPARE(s.count("detail"), 1);
        QVERIFY(cache.contains(7));

        QVERIFY(resolvesTo(cache.fetch(7), 7));
        QCOMPARE(s.count("detail"), 1);
    }

    void clearWhileOnTheWay_answersTheAsker_butKeepsNothing()
    {
        Session s;
        s.backend.queue("POST", "/sales.php", detailReply(7, 300));
        SaleDetailCache cache;
        const auto early = cache.fetch(7);
        // The request must have reached the backend before the clear, or the test would not cover
        // an answer already on its way.
        QTRY_COMPARE(s.count("detail"), 1);
        cache.clear();
        QVERIFY(resolvesTo(early, 7));
        QVERIFY(!cache.contains(7));

        s.backend.queue("POST", "/sales.php", detailReply(7));
        QVERIFY(resolvesTo(cache.fetch(7), 7));
        QCOMPARE(s.count("detail"), 2);
        QVERIFY(cache.contains(7));
    }

    void forget_or_aFailure_makesTheNextAskGoAgain()
    {
        Session s;
        s.backend.queue("POST", "/sales.php", FakeBackend::Reply::json(QByteArray(R"({"success":false})"), 500));
        SaleDetailCache cache;
        const auto failed = cache.fetch(7);
        QVERIFY(QTest::qWaitFor([&] { return failed.isFinished(); }, TestWait::acrossProcessMs));
        QVERIFY(failed.isFailed());
        QVERIFY(!cache.contains(7));

        s.backend.queue("POST", "/sales.php", detailReply(7));
        QVERIFY(resolvesTo(cache.fetch(7), 7));
        QCOMPARE(s.count("detail"), 2);

        cache.forget(7);
        QVERIFY(!cache.contains(7));
        s.backend.queue("POST", "/sales.php", detailReply(7));
        QVERIFY(resolvesTo(cache.fetch(7), 7));
        QCOMPARE(s.count("detail"), 3);
    }
};

QTEST_MAIN(TestSaleDetailCache)
#include "test_sale_detail_cache.moc"
