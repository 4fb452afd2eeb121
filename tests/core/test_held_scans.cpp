/*
 * Checks that HeldScans passes a scan straight to its callback when idle, and keeps it when the
 * third argument of receive() says busy. release() then hands the kept scans over in order of
 * arrival.
 */
#include "held_scans.h"

#include <QTest>

class TestHeldScans : public QObject
{
    Q_OBJECT

private slots:
    void scans_whileBusyWaitAndComeInOrder()
    {
        QStringList applied;
        HeldScans scans(
            [&](const QString &code, int qty) { applied.append(code + QLatin1Char('x') + QString::number(qty)); });
        scans.receive(QStringLiteral("890"), 1, false);
        scans.receive(QStringLiteral("891"), 2, true);
        scans.receive(QStringLiteral("892"), 3, true);
        QCOMPARE(applied, QStringList { "890x1" });
        scans.release();
        QCOMPARE(applied, (QStringList { "890x1", "891x2", "892x3" }));
        // Released once: nothing is applied twice.
        scans.release();
        QCOMPARE(applied.size(), 3);
    }

    void scanHeldDuringRelease_waitsForTheNextOne()
    {
        QStringList applied;
        // The callback must reach the object it is built into, so the pointer is filled in after
        // construction and before the first scan.
        HeldScans *self = nullptr;
        HeldScans scans([&](const QString &code, int) {
            applied.append(code);
            // The first applied scan starts a save of its own: what comes meanwhile waits again.
            if (code == QLatin1String("a"))
                self->receive(QStringLiteral("c"), 1, true);
        });
        self = &scans;
        scans.receive(QStringLiteral("a"), 1, true);
        scans.receive(QStringLiteral("b"), 1, true);
        scans.release();
        // release() hands over what was held when it began: "c" arrives while "a" is being
        // applied, yet stays held after "b".
        QCOMPARE(applied, (QStringList { "a", "b" }));
        scans.release();
        QCOMPARE(applied, (QStringList { "a", "b", "c" }));
    }
};

QTEST_GUILESS_MAIN(TestHeldScans)
#include "test_held_scans.moc"
