#include "keychain_store.h"

#include <QStandardPaths>
#include <QTest>

/// Runs against a real Secret Service (a private gnome-keyring on a private bus).
class TestKeychainStore : public QObject
{
    Q_OBJECT

    static QString service() { return QStringLiteral("velora-desk-test-%1").arg(QCoreApplication::applicationPid()); }

    template <typename T>
    static T await(const Future<T> &f)
    {
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, 10000))
            qFatal("keychain operation did not finish within 10 s");
        if (f.isFailed())
            qFatal("keychain operation failed: %s", qPrintable(f.error().message));
        return f.value();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writeReadAcrossInstances_thenRemoveAll()
    {
        {
            KeychainStore store(service(), QStringLiteral("session"));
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
            await(store.removeAll());
        }
        {
            KeychainStore store(service(), QStringLiteral("session"));
            QVERIFY(!await(store.read(QStringLiteral("auth_token"))).has_value());
            QVERIFY(!await(store.read(QStringLiteral("theme_mode"))).has_value());
        }
    }

    void changesAskedWithoutWaiting_applyInOrder_andRemovingAMissingKeySucceeds()
    {
        {
            KeychainStore store(service(), QStringLiteral("queue"));
            const Future<Done> first = store.write(QStringLiteral("a"), QStringLiteral("1"));
            store.write(QStringLiteral("b"), QStringLiteral("2"));
            store.remove(QStringLiteral("a"));
            await(store.remove(QStringLiteral("never_written")));
            QVERIFY(first.isFinished() && !first.isFailed());
            QVERIFY(!await(store.read(QStringLiteral("a"))).has_value());
            QCOMPARE(await(store.read(QStringLiteral("b"))).value_or(QString()), QStringLiteral("2"));
        }
        KeychainStore reopened(service(), QStringLiteral("queue"));
        QVERIFY(!await(reopened.read(QStringLiteral("a"))).has_value());
        QCOMPARE(await(reopened.read(QStringLiteral("b"))).value_or(QString()), QStringLiteral("2"));
        await(reopened.removeAll());
    }
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "test_keyring_store.moc"
