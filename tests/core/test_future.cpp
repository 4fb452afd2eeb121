/*
 * Checks the lifetime of Future's continuations in the two cases where no handle is left. If the
 * future never settles, dropping the handles must free what the callbacks captured. If it has
 * settled, the callbacks must still run and see the value or the error.
 */
#include "future.h"

#include <QTest>

#include <memory>

class TestFuture : public QObject
{
    Q_OBJECT

private slots:
    // A request still in flight at quit, a store job that never answers:
    // dropping the last handle must free what its continuations hold.
    void neverSettled_freesItsContinuations()
    {
        auto held = std::make_shared<int>(7);
        std::weak_ptr<int> watch = held;
        {
            Future<int> f;
            f.then(
                nullptr, [held](const int &) {}, [held](const ApiException &) {});
            // Covers both kinds of map: the first function returns a plain value, the second a
            // Future, which is flattened so that the result is still Future<int>.
            Future<int> chained = f.map([held](const int &v) {
                                           return QString::number(v + *held);
                                       }).map([held](const QString &t) { return Future<int>::resolved(t.size()); });
            chained.recover([held](const ApiException &) { return *held; });
            // Gives up the test's own reference, so the int now lives through the copies in the
            // callbacks alone. A cycle between future and callback would keep watch from expiring.
            held.reset();
        }
        QVERIFY(watch.expired());
    }

    // The continuation still sees the outcome after every handle is gone.
    void settled_runsWithoutAHandleLeft_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("value") << false;
        QTest::newRow("error") << true;
    }
    void settled_runsWithoutAHandleLeft()
    {
        QFETCH(bool, fail);
        QString seen;
        {
            Future<int> f;
            // 21 passes through map as 42; a rejection skips the doubling and reaches the error
            // callback.
            f.map([](const int &v) { return v * 2; })
                .then(
                    nullptr, [&seen](const int &v) { seen = QString::number(v); },
                    [&seen](const ApiException &e) { seen = e.message; });
            if (fail)
                f.reject(ApiException(QStringLiteral("No")));
            else
                f.resolve(21);
        }
        // Runs the event loop while waiting, so a callback delivered later still counts.
        QTRY_COMPARE(seen, fail ? QStringLiteral("No") : QStringLiteral("42"));
        {
            const Future<int> done = Future<int>::resolved(5);
            done.then(nullptr, [&seen](const int &v) { seen = QString::number(v); });
        }
        QTRY_COMPARE(seen, QStringLiteral("5"));
    }
};

QTEST_GUILESS_MAIN(TestFuture)
#include "test_future.moc"
