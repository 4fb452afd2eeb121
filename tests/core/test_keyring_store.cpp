/*
 * Runs KeychainStore against a live keyring and checks that what one instance saves another can
 * read. A store is opened with a service name that holds the process id, so parallel runs do not
 * share entries, and with the entry "session" or "queue". Operations return futures; await runs
 * the event loop until one settles and hands back its value. Both entries are emptied before and
 * after each case, so no case depends on another.
 */
#include "keychain_store.h"

#include <QStandardPaths>
#include <QTest>

#include <qt6keychain/keychain.h>

/// Runs against a real Secret Service (a private gnome-keyring on a private bus).
class TestKeychainStore : public QObject
{
    Q_OBJECT

    static QString service() { return QStringLiteral("velora-desk-test-%1").arg(QCoreApplication::applicationPid()); }

    // Waits for a future and returns its value. QVERIFY leaves a function with a bare return and
    // cannot be used where a T is due, so a timeout or a failure ends the whole program through
    // qFatal.
    template <typename T>
    static T await(const Future<T> &f)
    {
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs))
            qFatal("keychain operation did not finish in time");
        if (f.isFailed())
            qFatal("keychain operation failed: %s", qPrintable(f.error().message));
        return f.value();
    }

    /// Each case starts, and leaves, the keyring without the entries the cases use.
    static void clearKeyring()
    {
        // A keyring just started may not have made its collection yet: then
        // it holds no entry, and the failed removal is nothing to mend.
        for (const QString &entry : { QStringLiteral("session"), QStringLiteral("queue") }) {
            // A case that uses a further entry name has to add it to the list above, or its data
            // stays in the keyring after the run.
            KeychainStore store(service(), entry);
            const Future<Done> removed = store.removeAll();
            // Waits by hand because await would end the program on a failed removal, which is
            // allowed here.
            if (!QTest::qWaitFor([&] { return removed.isFinished(); }, TestWait::acrossProcessMs))
                qFatal("keychain operation did not finish in time");
        }
    }

private slots:
    // Runs once before the first case and moves the QStandardPaths locations to test folders; it
    // does not touch the keyring.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { clearKeyring(); }
    // Qt Test calls this after a failed case too, so entries do not stay behind when a QVERIFY
    // returns early.
    void cleanup() { clearKeyring(); }

    void writeReadAcrossInstances_thenRemoveAll()
    {
        {
            KeychainStore store(service(), QStringLiteral("session"));
            // A missing key is a success without a value. If the store reported it as a failure,
            // await would end the program.
            QVERIFY(!await(store.read(QStringLiteral("auth_token"))).has_value());
            await(store.write(QStringLiteral("auth_token"), QStringLiteral("t-1")));
            await(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
            await(store.write(QStringLiteral("pharmacy_name"), QStringLiteral("Shanti \u20B9")));
            await(store.remove(QStringLiteral("pharmacy_name")));
        }
        {
            // A fresh instance reads what the keyring holds, not a memory copy.
            KeychainStore store(service(), QStringLiteral("session"));
            QCOMPARE(await(store.read(QStringLiteral("auth_token"))).value_or(QString()), QStringLiteral("t-1"));
            QCOMPARE(await(store.read(QStringLiteral("theme_mode"))).value_or(QString()), QStringLiteral("dark"));
            QVERIFY(!await(store.read(QStringLiteral("pharmacy_name"))).has_value());
            // Asked of the second instance, so the removal has to cover keys that it did not write
            // itself.
            await(store.removeAll());
        }
        {
            KeychainStore store(service(), QStringLiteral("session"));
            QVERIFY(!await(store.read(QStringLiteral("auth_token"))).has_value());
            QVERIFY(!await(store.read(QStringLiteral("theme_mode"))).has_value());
        }
    }

    void severalKeysChangeAsOne_andAFreshInstanceReadsThem()
    {
        {
            KeychainStore store(service(), QStringLiteral("session"));
            // Gives the change below something to remove; without it the last check would pass
            // even if removals were ignored.
            await(store.write(QStringLiteral("pharmacy_gstin"), QStringLiteral("OLD")));
            // One call mixes all three: a new key, a removal, given as nullopt, and another new
            // key.
            await(store.change({ { QStringLiteral("auth_token"), QStringLiteral("t-2") },
                { QStringLiteral("pharmacy_gstin"), std::nullopt },
                { QStringLiteral("pharmacy_name"), QStringLiteral("Shanti") } }));
            // Values as they are held already: nothing to save, and nothing fails.
            await(store.change({ { QStringLiteral("auth_token"), QStringLiteral("t-2") },
                { QStringLiteral("never_written"), std::nullopt } }));
        }
        // Opened after both changes, so it must see the result of the first one, left as it was by
        // the second.
        KeychainStore reopened(service(), QStringLiteral("session"));
        QCOMPARE(await(reopened.read(QStringLiteral("auth_token"))).value_or(QString()), QStringLiteral("t-2"));
        QCOMPARE(await(reopened.read(QStringLiteral("pharmacy_name"))).value_or(QString()), QStringLiteral("Shanti"));
        QVERIFY(!await(reopened.read(QStringLiteral("pharmacy_gstin"))).has_value());
    }

    /// The entry as earlier versions wrote it (one JSON object of every key,
    /// written key by key) reads and changes as it is.
    void entryWrittenByAnEarlierVersion_reads()
    {
        // Writes the entry through QKeychain directly, past the store. With auto-delete on, the
        // job frees itself once finished and must not be used or deleted afterwards.
        auto *job = new QKeychain::WritePasswordJob(service());
        job->setAutoDelete(true);
        // Without a keyring the job shall fail and not fall back to storing the text unencrypted.
        job->setInsecureFallback(false);
        // Service and key have to be the ones the store below is opened with, or it would look at
        // a different entry.
        job->setKey(QStringLiteral("session"));
        job->setTextData(QStringLiteral(
            R"({"auth_token":"t-old","pharmacy_id":"12","theme_mode":"dark","invoice_template":"4","token_expiry":"2027-01-15T10:00:00.000"})"));
        bool written = false;
        QString error;
        // Connected before start(), so that the finished signal cannot be missed.
        connect(job, &QKeychain::Job::finished, this, [&](QKeychain::Job *j) {
            written = true;
            error = j->error() == QKeychain::NoError ? QString() : j->errorString();
        });
        job->start();
        QVERIFY(QTest::qWaitFor([&] { return written; }, TestWait::acrossProcessMs));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        KeychainStore store(service(), QStringLiteral("session"));
        QCOMPARE(await(store.read(QStringLiteral("auth_token"))).value_or(QString()), QStringLiteral("t-old"));
        QCOMPARE(await(store.read(QStringLiteral("pharmacy_id"))).value_or(QString()), QStringLiteral("12"));
        QCOMPARE(await(store.read(QStringLiteral("invoice_template"))).value_or(QString()), QStringLiteral("4"));
        // Changing one key must keep the others of the entry, which the reading of token_expiry at
        // the end shows.
        await(store.write(QStringLiteral("theme_mode"), QStringLiteral("light")));
        KeychainStore reopened(service(), QStringLiteral("session"));
        QCOMPARE(await(reopened.read(QStringLiteral("theme_mode"))).value_or(QString()), QStringLiteral("light"));
        QCOMPARE(await(reopened.read(QStringLiteral("token_expiry"))).value_or(QString()),
            QStringLiteral("2027-01-15T10:00:00.000"));
    }

    void changesAskedWithoutWaiting_applyInOrder_andRemovingAMissingKeySucceeds()
    {
        {
            KeychainStore store(service(), QStringLiteral("queue"));
            // These requests are sent without waiting, so they pile up in the store. The future of
            // the first is kept to look at later.
            const Future<Done> first = store.write(QStringLiteral("a"), QStringLiteral("1"));
            store.write(QStringLiteral("b"), QStringLiteral("2"));
            store.remove(QStringLiteral("a"));
            await(store.remove(QStringLiteral("never_written")));
            // Only the last of four requests was awaited. That the first has finished by then
            // shows that they are worked off in turn.
            QVERIFY(first.isFinished() && !first.isFailed());
            // "a" is gone only if its removal ran after its write; the other way round it would
            // still hold "1".
            QVERIFY(!await(store.read(QStringLiteral("a"))).has_value());
            QCOMPARE(await(store.read(QStringLiteral("b"))).value_or(QString()), QStringLiteral("2"));
        }
        // The same result from a fresh instance shows that it was saved and not merely held in
        // memory.
        KeychainStore reopened(service(), QStringLiteral("queue"));
        QVERIFY(!await(reopened.read(QStringLiteral("a"))).has_value());
        QCOMPARE(await(reopened.read(QStringLiteral("b"))).value_or(QString()), QStringLiteral("2"));
        await(reopened.removeAll());
    }
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "test_keyring_store.moc"
