#include "bill_printout_provider.h"

#include "keychain_store.h"
#include "platform.h"

#include <QStandardPaths>
#include <QTest>

/// The bill print-out is kept in the real Secret Service (a private
/// gnome-keyring on a private bus), so it survives a restart of the application.
class TestKeyringBillPrintout : public QObject
{
    Q_OBJECT

    static QString service()
    {
        return QStringLiteral("velora-desk-printout-test-%1").arg(QCoreApplication::applicationPid());
    }

    static void settle(const Future<Done> &f)
    {
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs))
            qFatal("store operation did not finish in time");
    }

    /// Each case starts, and leaves, the keyring without the entry it uses.
    static void clearKeyring()
    {
        KeychainStore store(service(), QStringLiteral("session"));
        // A keyring just started may not have made its collection yet: then
        // it holds no entry, and the failed removal is nothing to mend.
        settle(store.removeAll());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { clearKeyring(); }
    void cleanup() { clearKeyring(); }

    void choice_survivesARestart_andAnUnknownWordKeepsTheA4Invoice()
    {
        {
            KeychainStore store(service(), QStringLiteral("session"));
            Platform::setSecureStore(&store);
            BillPrintoutProvider first;
            settle(first.init());
            QCOMPARE(first.printout(), BillPrintout::a4Invoice);
            settle(first.setPrintout(BillPrintout::receipt58));
            Platform::setSecureStore(nullptr);
        }
        {
            KeychainStore store(service(), QStringLiteral("session"));
            Platform::setSecureStore(&store);
            BillPrintoutProvider restarted;
            settle(restarted.init());
            QCOMPARE(restarted.printout(), BillPrintout::receipt58);
            // A word from a later version or a damaged entry reads as the A4 invoice.
            bool written = false;
            store.write(QStringLiteral("bill_printout"), QStringLiteral("receipt112")).then(nullptr, [&](const Done &) {
                written = true;
            });
            QTRY_VERIFY(written);
            BillPrintoutProvider again;
            settle(again.init());
            QCOMPARE(again.printout(), BillPrintout::a4Invoice);
            bool removed = false;
            store.removeAll().then(nullptr, [&](const Done &) { removed = true; });
            QTRY_VERIFY(removed);
            Platform::setSecureStore(nullptr);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyringBillPrintout)
#include "test_keyring_bill_printout.moc"
