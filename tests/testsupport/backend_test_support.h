#pragma once

#include "test_wait.h"

#include "future.h"

#include <QTest>

/// Spins the event loop until the call has its answer; false when the time
/// ran out first, so a test can stop before reading an unfinished result.
template <typename T> bool settle(const Future<T> &f, int timeoutMs = TestWait::acrossProcessMs)
{
    return QTest::qWaitFor([&] { return f.isFinished(); }, timeoutMs);
}

/// The same, for benchmarks: the loop wakes on the answer itself instead of
/// polling, so the time measured is the call's, not the poll interval's.
template <typename T> bool settleWithoutPolling(const Future<T> &f, int timeoutMs = TestWait::acrossProcessMs)
{
    if (f.isFinished())
        return true;
    QEventLoop loop;
    QObject context;
    f.then(
        &context, [&loop](const T &) { loop.quit(); }, [&loop](const ApiException &) { loop.quit(); });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return f.isFinished();
}
