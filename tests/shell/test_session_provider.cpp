/*
 * Checks that a holder registered for the session is made on its first read, is shared by later
 * reads and is emptied at each session end, without the end itself making one.
 */
#include "session_provider.h"

#include "test_platform.h"

#include <QTest>

namespace
{

/// A holder that counts how many were made and how often each was emptied.
class CountingHolder : public QObject
{
public:
    CountingHolder() { ++made; }
    void resetForSessionEnd() { ++resets; }

    // Counts across instances, so init() must set it back to 0 before each test.
    static inline int made = 0;
    int resets = 0;
};

} // namespace

class TestSessionProvider : public QObject
{
    Q_OBJECT

private slots:
    void init() { CountingHolder::made = 0; }

    void sessionEnd_beforeTheFirstRead_makesNoHolder()
    {
        TestEnvironment env;
        AppContext context;
        registerSessionProvider<CountingHolder>(context);
        emit context.sessionEnded();
        QCOMPARE(CountingHolder::made, 0);
        // This read makes the holder after the signal has passed; the missed end is not made up
        // for, so resets is 0.
        QCOMPARE(context.provider<CountingHolder>().resets, 0);
        QCOMPARE(CountingHolder::made, 1);
    }

    void sessionEnd_emptiesTheOneHolderEachTime()
    {
        TestEnvironment env;
        AppContext context;
        registerSessionProvider<CountingHolder>(context);
        CountingHolder &holder = context.provider<CountingHolder>();
        QCOMPARE(&context.provider<CountingHolder>(), &holder);
        emit context.sessionEnded();
        emit context.sessionEnded();
        QCOMPARE(holder.resets, 2);
        QCOMPARE(CountingHolder::made, 1);
    }
};

// The tests make no widgets, so the QCoreApplication this macro creates is enough.
QTEST_GUILESS_MAIN(TestSessionProvider)
#include "test_session_provider.moc"
