/*
 * Checks which installers InstallerVerifier accepts and which reason it gives for refusing one.
 * The problem test builds a correctly signed file and offer, applies the one change its row names,
 * writes the file and compares the reported text. The order is essential: signing comes before the
 * change, so the signature still covers the original bytes, version and size.
 */
#include "installer_verifier.h"
#include "test_signer.h"
#include "update_info.h"

#include <QTest>

class TestInstallerVerifier : public QObject
{
    Q_OBJECT

private slots:
    void signedText_namesVersionSizeAndDigest()
    {
        // The digest goes in as 32 raw bytes and appears in the signed text as lowercase hex. Line
        // order and the final newline are part of what is signed, so any difference would break
        // signatures.
        const QByteArray digest = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
        QCOMPARE(InstallerVerifier::signedText(QStringLiteral("1.0.3"), 3, digest),
            QByteArray("velora-desk-installer\nversion=1.0.3\nsize=3\nsha256="
                       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"));
    }

    void problem_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");
        QTest::newRow("genuine") << ""
                                 << "";
        QTest::newRow("altered byte") << "alter"
                                      << "the installer's signature does not match the publisher's key";
        QTest::newRow("old release offered as new") << "replay"
                                                    << "the installer's signature does not match the publisher's key";
        // A shortened file would also fail the signature, but the size is reported first, as it is
        // in the next row.
        QTest::newRow("truncated") << "truncate"
                                   << "the installer is 4095 bytes, not the offered 4096";
        QTest::newRow("offer names another size") << "size"
                                                  << "the installer is 4096 bytes, not the offered 5000";
        QTest::newRow("signed by another key") << "otherKey"
                                               << "the installer's signature does not match the publisher's key";
        // A signature of the wrong length gets its own message, apart from one that has the right
        // form but does not match.
        QTest::newRow("signature cut") << "shortSignature"
                                       << "the update carries no valid signature";
        QTest::newRow("no key built in") << "noKey"
                                         << "this build has no publisher key to check updates with";
        QTest::newRow("file missing") << "missing"
                                      << "the installer cannot be read (No such file or directory)";
    }
    void problem()
    {
        QFETCH(QString, change);
        QFETCH(QString, problem);
        const TestSigner publisher;
        QTemporaryDir dir;
        QByteArray bytes(4096, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        UpdateInfo offer;
        offer.latestVersion = QStringLiteral("1.0.4");
        offer.sizeBytes = bytes.size();
        offer.signature = publisher.signInstaller(offer.latestVersion, bytes);
        QByteArray key = publisher.publicKey;

        if (change == "alter")
            bytes[100] = char(bytes[100] ^ 1);
        // The version is part of the signed text, so identical bytes signed as 1.0.3 do not pass
        // as 1.0.4.
        if (change == "replay") // the same bytes, signed for the release before
            offer.signature = publisher.signInstaller(QStringLiteral("1.0.3"), bytes);
        if (change == "truncate")
            bytes.chop(1);
        if (change == "size")
            offer.sizeBytes = 5000;
        // A second signer has its own key pair, so file and signature stay intact while the key
        // differs.
        if (change == "otherKey")
            key = TestSigner().publicKey;
        if (change == "shortSignature")
            offer.signature.chop(1);
        if (change == "noKey")
            key.clear();

        const QString path = dir.filePath(QStringLiteral("setup.exe"));
        // Without the write, the path points to nothing in the fresh directory and opening it
        // fails.
        if (change != "missing") {
            // The file object ends with this block, which flushes and closes it before the
            // verifier reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // An absent problem is compared as an empty string.
        QCOMPARE(InstallerVerifier::problem(path, offer, key).value_or(QString()), problem);
    }
};

QTEST_GUILESS_MAIN(TestInstallerVerifier)
#include "test_installer_verifier.moc"
