#pragma once

#include "future.h"

#include <QtTest>

/// Spins the event loop until the call has its answer; false when the time
/// ran out first, so a test can stop before reading an unfinished result.
template <typename T> bool settle(const Future<T> &f, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&] { return f.isFinished(); }, timeoutMs);
}
