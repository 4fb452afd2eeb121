#pragma once

// Compiled into every program that links the test support (tests, benchmarks,
// screenshot scenes) ahead of its own first line, so no wait can be missed.

#include <QTest>

namespace TestWait
{

/// How long a test waits for anything that crosses a process or a socket: the
/// keyring over D-Bus, the loopback backend. CI runs
/// on two cores that other builds keep busy, where five seconds was seen to run
/// out; a wait that ends well costs only its own time.
constexpr int acrossProcessMs = 20000;

} // namespace TestWait

// QtTest's QTRY_* forms without a time-out wait five seconds; here they wait
// the figure above.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestWait::acrossProcessMs)
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestWait::acrossProcessMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestWait::acrossProcessMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, TestWait::acrossProcessMs)
