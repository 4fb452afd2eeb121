/*
 * Checks how an update server's answer becomes an offer, no offer or a failure text, together with
 * the version comparison and the file name taken from the address. readUpdateFeed gets the HTTP
 * status, the body and the running version, and returns either an ApiException or an optional
 * UpdateInfo that is empty when there is nothing to install. Many rows take one good offer and
 * change a single key, so the expected result can be traced to that key. UpdateInfo::fromJson is
 * also called alone, to show the defaults for missing keys.
 */
#include "update_feed.h"

#include <QJsonDocument>
#include <QTest>

namespace
{
/// A signature's length in base64 (64 bytes); its content is checked at install time.
const QByteArray someSignature = QByteArray(64, '\x5a').toBase64();
} // namespace

class TestUpdateFeed : public QObject
{
    Q_OBJECT

private slots:
    void isNewerVersion_data()
    {
        // Offered versions are compared with 1.0.2, part by part from the left.
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "1.0.2" << false;
        QTest::newRow("patch up") << "1.0.3" << true;
        // Parts are compared as numbers, 10 against 2. Compared as text, "10" would sort before
        // "2".
        QTest::newRow("two digits beat one") << "1.0.10" << true;
        // A part that is not given counts as 0, so "1.1" is 1.1.0 and "2" is 2.0.0.
        QTest::newRow("minor, two parts") << "1.1" << true;
        QTest::newRow("major only") << "2" << true;
        QTest::newRow("older patch") << "1.0.1" << false;
        QTest::newRow("older major") << "0.9.9" << false;
        QTest::newRow("fourth part ignored") << "1.0.2.9" << false;
        // "v1" is not a number and counts as 0, so this reads as 0.2.0, which is older than 1.0.2.
        QTest::newRow("prefix makes part 0") << "v1.2.0" << false;
        // "3b" is not read as 3; the part becomes 0, and 1.0.0 is not newer.
        QTest::newRow("letters in part") << "1.0.3b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("minor beats patch") << "1.1.0" << true;
        // The first differing part decides: 0 is below 1, and the 99 is not reached.
        QTest::newRow("older minor, newer patch") << "0.9.99" << false;
        // A part too large for an integer must not make an offer look newer.
        QTest::newRow("huge part") << "1.0.99999999999999999999" << false;
    }
    void isNewerVersion()
    {
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        // The leading :: is needed because the slot has the same name and would hide the free
        // function.
        QCOMPARE(::isNewerVersion(offered, QStringLiteral("1.0.2")), newer);
        // Without a second argument the default version is used. The table holds for it only while
        // it compares like 1.0.2, so a change of that version means changing the rows too.
        QCOMPARE(::isNewerVersion(offered), newer);
    }

    // What the feed's answer becomes: an offer (its version), nothing, or the failure's text.
    void readUpdateFeed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("failure");

        // A good offer with some keys replaced (a null value drops nothing: it is sent as null).
        auto offer = [](const QByteArray &changes) {
            QJsonObject json { { "success", true }, { "latest_version", "1.0.3" },
                { "download_url", "https://dl.example.in/s/VeloraSetup.exe" }, { "notes", "Fixes" },
                { "size_bytes", 1024 }, { "signature", QString::fromLatin1(someSignature) } };
            // The changes start with a comma, which mid(1) drops: ,"size_bytes":0 becomes
            // {"size_bytes":0}. Changes that are not valid JSON give an empty object and leave the
            // good offer as it is.
            const QJsonObject replaced
                = QJsonDocument::fromJson("{" + changes.mid(changes.isEmpty() ? 0 : 1) + "}").object();
            // insert() overwrites a key that exists, so the body holds the changed value once and
            // not both.
            for (auto it = replaced.begin(); it != replaced.end(); ++it)
                json.insert(it.key(), it.value());
            return QJsonDocument(json).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("offer") << 200 << offer("") << "1.0.3"
                               << "";
        QTest::newRow("optional keys of the right type")
            << 200 << offer(R"(,"file_name":"a.exe","published_at":"2026-12-01","notes":null)") << "1.0.3"
            << "";
        // This answer has neither size nor signature and still is no failure: those are demanded
        // only of a version that is newer.
        QTest::newRow("not newer")
            << 200 << QByteArray("{\"success\":true,\"latest_version\":\"1.0.2\",\"download_url\":\"https://x.in/a\"}")
            << ""
            << "";
        // A newer version without an address is no offer, not an error.
        QTest::newRow("empty address") << 200
                                       << QByteArray(R"({"success":true,"latest_version":"9.0.0","download_url":""})")
                                       << ""
                                       << "";
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"latest_version":"9.0.0"})") << ""
                                       << "";
        // Only a true of type bool counts as success; the text "true" yields no offer and no
        // failure.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","latest_version":"9.0.0"})") << ""
                                         << "";
        // The status is judged before the body, so "oops" is not reported as invalid JSON.
        QTest::newRow("HTTP 500") << 500 << QByteArray("oops") << ""
                                  << "Update check failed (HTTP 500)";
        QTest::newRow("HTTP 404") << 404 << QByteArray() << ""
                                  << "Update check failed (HTTP 404)";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << ""
                                  << "Invalid update response";
        // Valid JSON is not enough; the top level has to be an object.
        QTest::newRow("array") << 200 << QByteArray("[1]") << ""
                               << "Invalid update response";

        const QString wrongType = QStringLiteral("Invalid update response: \"%1\" has the wrong type");
        QTest::newRow("version as number")
            << 200 << QByteArray("{\"success\":true,\"latest_version\":1.1,\"download_url\":\"https://x.in/a\"}") << ""
            << wrongType.arg("latest_version");
        // Types are checked even though no version is given, so a wrong type is reported where
        // there would be nothing to offer.
        QTest::newRow("address as object")
            << 200 << QByteArray(R"({"success":true,"download_url":{}})") << "" << wrongType.arg("download_url");
        QTest::newRow("notes as array") << 200 << QByteArray(R"({"success":true,"notes":[]})") << ""
                                        << wrongType.arg("notes");
        QTest::newRow("file name as number")
            << 200 << QByteArray(R"({"success":true,"file_name":3})") << "" << wrongType.arg("file_name");
        QTest::newRow("size as text") << 200 << offer(R"(,"size_bytes":"1024")") << "" << wrongType.arg("size_bytes");
        QTest::newRow("date as bool") << 200 << QByteArray(R"({"success":true,"published_at":true})") << ""
                                      << wrongType.arg("published_at");
        QTest::newRow("signature as number") << 200 << offer(R"(,"signature":5)") << "" << wrongType.arg("signature");

        // The upper limit is 1024 * 1024 * 1024 bytes and is itself allowed, as the rows at
        // 1073741824 and 1073741825 show.
        const QString badSize = QStringLiteral(
            "Invalid update response: the installer size is not a whole number of bytes between 1 and 1073741824");
        // 1024.5 has the right JSON type, so it passes the type check and is refused by the range
        // check.
        QTest::newRow("size fraction") << 200 << offer(R"(,"size_bytes":1024.5)") << "" << badSize;
        QTest::newRow("size zero") << 200 << offer(R"(,"size_bytes":0)") << "" << badSize;
        QTest::newRow("size negative") << 200 << offer(R"(,"size_bytes":-5)") << "" << badSize;
        // 1e300 fits no integer type, so the range has to be checked on the number before it is
        // converted.
        QTest::newRow("size huge") << 200 << offer(R"(,"size_bytes":1e300)") << "" << badSize;
        QTest::newRow("size past the limit") << 200 << offer(R"(,"size_bytes":1073741825)") << "" << badSize;
        QTest::newRow("size at the limit") << 200 << offer(R"(,"size_bytes":1073741824)") << "1.0.3"
                                           << "";
        // null reads as not given and has its own text, while a written 0 is reported as out of
        // range.
        QTest::newRow("size missing") << 200 << offer(R"(,"size_bytes":null)") << ""
                                      << "the offer does not give the installer's size";

        const QString notHttps = QStringLiteral("the download address is not an HTTPS address");
        QTest::newRow("plain HTTP address")
            << 200 << offer(",\"download_url\":\"http://dl.example.in/s/Setup.exe\"") << "" << notHttps;
        QTest::newRow("file address") << 200 << offer(",\"download_url\":\"file:///C:/Setup.exe\"") << "" << notHttps;
        // The scheme alone is not enough: with three slashes the host is empty, and the address is
        // refused.
        QTest::newRow("no host") << 200 << offer(",\"download_url\":\"https:///Setup.exe\"") << "" << notHttps;
        QTest::newRow("address with a query")
            << 200 << offer(",\"download_url\":\"https://dl.example.in/get?file=Setup.exe&t=1\"") << "1.0.3"
            << "";
        QTest::newRow("signature missing") << 200 << offer(R"(,"signature":null)") << ""
                                           << "the offer carries no valid signature";
        // "AAAA" is valid base64 but decodes to 3 bytes, not the 64 of a signature. Text that is
        // not base64 at all gets a different message below.
        QTest::newRow("signature short") << 200 << offer(R"(,"signature":"AAAA")") << ""
                                         << "the offer carries no valid signature";
        QTest::newRow("signature not base64") << 200 << offer(R"(,"signature":"**not base64**")") << ""
                                              << "Invalid update response: the signature is not base64";
    }
    void readUpdateFeed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, offered);
        QFETCH(QString, failure);
        const auto read = ::readUpdateFeed(status, body, QStringLiteral("1.0.2"));
        // A failure text in the row means the variant must hold the exception; otherwise it must
        // hold the optional, which may be empty.
        if (!failure.isEmpty()) {
            QVERIFY(std::holds_alternative<ApiException>(read));
            QCOMPARE(std::get<ApiException>(read).message, failure);
            return;
        }
        QVERIFY(std::holds_alternative<std::optional<UpdateInfo>>(read));
        const auto &offer = std::get<std::optional<UpdateInfo>>(read);
        // An empty optional is compared as an empty string, which is how the table writes "no
        // offer".
        QCOMPARE(offer ? offer->latestVersion : QString(), offered);
    }

    void offer_keepsItsFields()
    {
        QJsonObject json { { "success", true }, { "latest_version", "1.2.0" }, { "notes", "Line one\n<b>two</b>" },
            { "download_url", "https://dl.example.in/s/VeloraSetup.exe" }, { "size_bytes", 2048 },
            { "signature", QString::fromLatin1(someSignature) } };
        const QByteArray body = QJsonDocument(json).toJson();
        const auto read = ::readUpdateFeed(200, body, QStringLiteral("1.0.2"));
        const UpdateInfo info = *std::get<std::optional<UpdateInfo>>(read);
        QCOMPARE(info.latestVersion, QStringLiteral("1.2.0"));
        // The line break and the tags arrive as they were sent. Whoever shows the notes has to
        // treat them as plain or marked-up text itself.
        QCOMPARE(info.notes, QStringLiteral("Line one\n<b>two</b>"));
        QCOMPARE(info.sizeBytes, 2048);
        // The signature is stored decoded, as 64 raw bytes and not as the base64 text of the feed.
        QCOMPARE(info.signature, QByteArray(64, '\x5a'));
    }

    void missingKeys_readDefaults()
    {
        const auto read = UpdateInfo::fromJson(QJsonObject { { "success", true } });
        const UpdateInfo info = std::get<UpdateInfo>(read);
        // The default 0.0.0 is older than the versions in use here, so a feed without a version
        // cannot become an offer.
        QCOMPARE(info.latestVersion, QStringLiteral("0.0.0"));
        QVERIFY(info.downloadUrl.isEmpty());
        QVERIFY(info.notes.isEmpty());
        // 0 lies outside the accepted sizes of 1 and up, so it can mean "not given".
        QCOMPARE(info.sizeBytes, 0);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://dl.example.in/s/VeloraSetup-1.0.3.exe"
                               << "VeloraSetup-1.0.3.exe";
        // The slash inside the query must not count as the last one of the path, or the name would
        // come out as "b&x=1".
        QTest::newRow("query") << "https://dl.example.in/s/VeloraSetup.exe?token=a/b&x=1"
                               << "VeloraSetup.exe";
        QTest::newRow("fragment") << "https://dl.example.in/s/Setup.exe#part"
                                  << "Setup.exe";
        QTest::newRow("encoded blank") << "https://dl.example.in/s/Velora%20Setup.exe"
                                       << "Velora Setup.exe";
        // Nothing follows the last slash, so the name is empty and a caller has to be ready for
        // that.
        QTest::newRow("trailing slash") << "https://dl.example.in/s/"
                                        << "";
    }
    void fileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        UpdateInfo info;
        // The address is the one field set, since the name is derived from it alone.
        info.downloadUrl = url;
        QCOMPARE(info.fileName(), name);
    }
};

QTEST_GUILESS_MAIN(TestUpdateFeed)
#include "test_update_feed.moc"
