/*
 * Drives an update from the check through the download to the hand-over to the installer script.
 * UpdateProvider turns the results of UpdateService into a status, and the tests call the
 * provider, then wait in reach() for the status they expect. FakeBackend serves the feed and the
 * installer over TLS, TestSigner signs the offers, and the environment's launcher records what
 * would be started. UpdateService is a single instance shared by the tests, so init() sets its
 * feed address, folder, timeouts and key again before each one. Tests of the service's own
 * refusals call it directly, past the provider.
 */
#include "api_service.h"
#include "fake_backend.h"
#include "private_folder.h"
#include "test_platform.h"
#include "test_signer.h"
#include "update_provider.h"
#include "update_service.h"
#include "updater_script.h"

#include <QTest>

using Reply = FakeBackend::Reply;

namespace
{

// Fills the file with a pattern that depends on the position, so lost or swapped pieces show up in
// a comparison. i * 31 alone would repeat every 256 bytes; the shifted index changes that, so byte
// 0 is 0 and byte 256 is 1.
QByteArray installerBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31) ^ (i >> 8));
    return bytes;
}

// Used both in the address the feed offers and for the reply registered on the server, so the two
// cannot drift apart.
const QString downloadPath = QStringLiteral("/files/VeloraSetup-1.0.3.exe");

} // namespace

/// The update flow against an HTTPS feed and download server on loopback,
/// installing through the recording launcher.
class TestUpdateFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> server;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestSigner> publisher;
    std::unique_ptr<UpdateProvider> provider;
    // The statuses in the order they were entered, without direct repeats.
    QList<UpdateStatus> seen;
    // The installer as the publisher signed it. What the server sends can differ from it.
    QByteArray bytes;

    UpdateService &service() { return UpdateService::instance(); }
    // Gives the path without creating the folder, because some tests put a link or a file there
    // first.
    QString folder() const { return dir->filePath(QStringLiteral("updates")); }
    // The file on disk has this fixed name, whatever name the download address carries.
    QString installerPath() const { return folder() + QStringLiteral("/velora_desk_setup.exe"); }

    /// The feed's answer for an offer of `version` whose installer the server serves as `served`.
    QJsonObject feed(const QString &version, const QByteArray &signedBytes, const QString &signedVersion)
    {
        // The offered version and the signed version are separate arguments because the signature
        // covers the version as well as the bytes. Passing "1.0.5" and "1.0.3" gives an old
        // installer offered as a new one.
        return QJsonObject { { "success", true }, { "latest_version", version },
            { "download_url", QString(server->origin() + downloadPath + QStringLiteral("?token=a%2Fb&x=1")) },
            { "notes", "Faster billing" }, { "size_bytes", qint64(signedBytes.size()) },
            { "signature", QString::fromLatin1(publisher->signInstaller(signedVersion, signedBytes).toBase64()) } };
    }
    // The feed describes the signed bytes, while the server sends what the caller passes. That
    // difference is how a test makes a download too long or too short.
    void offer(const QByteArray &served, Reply reply = {})
    {
        server->on("GET", "/check_update.php", Reply::json(feed("1.0.3", bytes, "1.0.3")));
        // Type and body are overwritten here; status, delays and the missing length set by the
        // caller stay in force.
        reply.contentType = QByteArray("application/octet-stream");
        reply.body = served;
        server->on("GET", downloadPath, reply);
    }
    // Runs the event loop until the status matches or the time is up, and returns at once if it
    // matches already. After a second check or download, the old status must therefore differ from
    // the awaited one.
    bool reach(UpdateStatus status, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return provider->status() == status; }, timeoutMs);
    }
    // The offer has to be there before download() is called, so the wait between the two is part
    // of the sequence. If it fails, QVERIFY ends this function before the download.
    void checkAndDownload()
    {
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::available));
        provider->download();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        server = std::make_unique<FakeBackend>(nullptr, FakeBackend::Transport::tls);
        dir = std::make_unique<QTemporaryDir>();
        publisher = std::make_unique<TestSigner>();
        service().setFeedBaseForTesting(server->baseUrl());
        service().setFolderForTesting(folder());
        // The first limit is for the feed's answer, the second for a download that stops moving.
        // The error texts round them up to whole seconds: 1500 ms reads as 2 seconds and 400 ms as
        // 1.
        service().setTimeoutsForTesting(1500, 400);
        // The key belongs to the signer made for this test, so signatures from an earlier test
        // would not match.
        service().setPublisherKeyForTesting(publisher->publicKey);
        provider = std::make_unique<UpdateProvider>(service());
        seen.clear();
        // changed is also emitted for progress, so a status equal to the last one is skipped.
        // Otherwise a download would add "downloading" many times.
        connect(provider.get(), &UpdateProvider::changed, this, [this] {
            if (seen.isEmpty() || seen.last() != provider->status())
                seen.append(provider->status());
        });
        // 300 * 1024 is 307200, a number the expected error texts below spell out. Changing the
        // size means changing those texts.
        bytes = installerBytes(300 * 1024);
    }
    void cleanup()
    {
        // The provider goes first, before the server and the folder its work uses, and the
        // environment made first goes last.
        provider.reset();
        server.reset();
        dir.reset();
        env.reset();
    }

    void check_offer_becomesAvailable_withPlainRequest()
    {
        // A session token is set so that its absence from the request below proves something: the
        // update check does not send the user's session.
        ApiService::instance().configure(QStringLiteral("session-token"));
        offer(bytes);
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::available));
        QCOMPARE(seen, (QList<UpdateStatus> { UpdateStatus::checking, UpdateStatus::available }));
        QCOMPARE(provider->info()->latestVersion, QStringLiteral("1.0.3"));
        QCOMPARE(provider->info()->fileName(), QStringLiteral("VeloraSetup-1.0.3.exe"));
        QCOMPARE(provider->info()->sizeBytes, bytes.size());
        const FakeBackend::Request &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/check_update.php"));
        QVERIFY(request.header("authorization").isEmpty());
        QVERIFY(request.header("content-type").isEmpty());
    }

    void check_nothingNewer_isUpToDate_keepingTheEarlierOffer()
    {
        offer(bytes);
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::available));
        // A second registration for the same path replaces the first, so the next check sees
        // another feed.
        server->on("GET", "/check_update.php",
            Reply::json(
                QByteArray("{\"success\":true,\"latest_version\":\"1.0.2\",\"download_url\":\"https://x.in/a\"}")));
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::upToDate));
        // "Up to date" does not clear the offer found before; info() still describes 1.0.3.
        QCOMPARE(provider->info()->latestVersion, QStringLiteral("1.0.3"));
        QVERIFY(!provider->error());
    }

    void check_failure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("error");
        QTest::newRow("server error") << 500 << QByteArray("{}") << 0
                                      << "Could not check for updates: Update check failed (HTTP 500)";
        QTest::newRow("not JSON") << 200 << QByteArray("<html></html>") << 0
                                  << "Could not check for updates: Invalid update response";
        QTest::newRow("version as number")
            << 200 << QByteArray(R"({"success":true,"latest_version":2})") << 0
            << "Could not check for updates: Invalid update response: \"latest_version\" "
               "has the wrong type";
        // This offer lacks size and signature as well, yet the address is what gets reported, so
        // it is checked first.
        QTest::newRow("plain HTTP download")
            << 200
            << QByteArray(
                   "{\"success\":true,\"latest_version\":\"2.0.0\",\"download_url\":\"http://dl.example.in/a.exe\"}")
            << 0 << "Could not check for updates: the download address is not an HTTPS address";
        // The reply is held back for 4000 ms, well past the 1500 ms limit set in init().
        QTest::newRow("no answer in time") << 200 << QByteArray("{}") << 4000
                                           << "Could not check for updates: the update server did not answer within 2 "
                                              "seconds";
    }
    void check_failure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QString, error);
        Reply reply = Reply::json(body, status);
        reply.delayMs = delayMs;
        server->on("GET", "/check_update.php", reply);
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::error, 4000));
        QCOMPARE(provider->error().value_or(QString()), error);
    }

    void download_reportsProgress_andKeepsTheInstallerInThePrivateFolder()
    {
        offer(bytes);
        // This second listener keeps the progress seen while downloading. It is connected before
        // the download starts, so the first 0.0 is not missed.
        QList<double> progress;
        connect(provider.get(), &UpdateProvider::changed, this, [&] {
            if (provider->status() == UpdateStatus::downloading)
                progress.append(provider->progress());
        });
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        QCOMPARE(seen,
            (QList<UpdateStatus> { UpdateStatus::checking, UpdateStatus::available, UpdateStatus::downloading,
                UpdateStatus::downloaded }));
        QVERIFY(progress.size() >= 2);
        QCOMPARE(progress.first(), 0.0);
        // 1.0 is reported while the status is still "downloading", before it changes to
        // "downloaded".
        QCOMPARE(progress.last(), 1.0);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(provider->downloadedPath().value_or(QString()), installerPath());
        QFile file(installerPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(server->lastRequest().path, downloadPath);
        // The query must arrive exactly as offered: had %2F been decoded to a slash and sent so,
        // this comparison would fail.
        QCOMPARE(server->lastRequest().rawQuery, QByteArray("token=a%2Fb&x=1"));
#ifdef Q_OS_UNIX
        // None of these three bits may be set: no reading by the group, no reading or writing by
        // others.
        QCOMPARE(QFileInfo(folder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
#endif
    }

    void download_withoutDeclaredLength_reportsNoProgress()
    {
        Reply reply;
        // The server leaves out Content-Length, so the client does not learn the length from the
        // reply.
        reply.noContentLength = true;
        offer(bytes, reply);
        QList<double> progress;
        connect(provider.get(), &UpdateProvider::changed, this, [&] {
            if (provider->status() == UpdateStatus::downloading)
                progress.append(provider->progress());
        });
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        // One notice at 0.0 and no more: the offered size is not used to work out progress when
        // the reply declares none.
        QCOMPARE(progress, QList<double> { 0.0 });
        QFile file(installerPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void download_failure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("HTTP 404") << "404"
                                  << "Download failed: Download failed (HTTP 404)";
        QTest::newRow("larger than offered, declared")
            << "bigDeclared"
            << "Download failed: the server sends 307201 bytes, the offer 307200";
        QTest::newRow("larger than offered, undeclared")
            << "bigUndeclared"
            << "Download failed: the download is larger than the offered 307200 bytes";
        QTest::newRow("truncated") << "short"
                                   << "Download failed: the download ended after 307199 of 307200 bytes";
        QTest::newRow("stalled") << "stall"
                                 << "Download failed: the download stalled: nothing arrived for 1 seconds";
        // The empty text means that the prefix alone is compared, because the rest comes from the
        // network layer.
        QTest::newRow("connection dropped") << "drop"
                                            << "";
    }
    void download_failure()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        Reply reply;
        QByteArray served = bytes;
        if (kind == "404")
            reply.status = 404;
        // One byte more makes 307201. The server declares it, so the refusal can name the size the
        // server announces.
        if (kind == "bigDeclared")
            served += 'x';
        // Without a declared length the excess shows only as the bytes arrive. 4 MiB on top gives
        // the client far more than it may keep.
        if (kind == "bigUndeclared") {
            served += installerBytes(4 * 1024 * 1024);
            reply.noContentLength = true;
        }
        // Without a declared length, the end of the reply looks regular to HTTP. The lost byte is
        // noticed by comparing 307199 with the offered 307200.
        if (kind == "short") {
            served.chop(1);
            reply.noContentLength = true;
        }
        // The headers come and then nothing for 20 seconds, so the 400 ms stall limit has to end
        // the download.
        if (kind == "stall")
            reply.bodyDelayMs = 20000;
        if (kind == "drop")
            reply.drop = true;
        offer(served, reply);
        QElapsedTimer clock;
        clock.start();
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::error, 4000));
        // The upper bound covers the check and the download together and stays far below the 20
        // seconds of the stalled reply.
        QVERIFY2(clock.elapsed() < 4000, "a failing download must not hang");
        if (error.isEmpty())
            QVERIFY(provider->error()->startsWith(QStringLiteral("Download failed: ")));
        else
            QCOMPARE(provider->error().value_or(QString()), error);
        QVERIFY(!provider->downloadedPath());
        // Nothing past the offered size reaches the disk.
        QVERIFY(QFileInfo(installerPath()).size() <= bytes.size());
    }

    void download_refusesAPlainHttpOffer_beforeAnyRequest()
    {
        UpdateInfo plain;
        plain.latestVersion = QStringLiteral("1.0.3");
        plain.downloadUrl = QStringLiteral("http://127.0.0.1:%1/files/a.exe").arg(QUrl(server->origin()).port());
        plain.sizeBytes = 10;
        // The signature has the proper length of 64 bytes, so its shape cannot be the reason for
        // the refusal.
        plain.signature = QByteArray(64, 'x');
        // The service is called directly because the feed reader refuses such an address, and the
        // provider would not get this far.
        auto result = service().download(plain, {});
        QVERIFY(QTest::qWaitFor([&] { return result.isFinished(); }, TestWait::acrossProcessMs));
        // The text comes without "Download failed: ", which is put in front on the provider's
        // side.
        QCOMPARE(result.error().message, QStringLiteral("the download address is not an HTTPS address"));
        QVERIFY(server->requests().isEmpty());
    }

    // A link planted where the installer goes is replaced, never written through.
    void download_plantedLinkInTheFolder_isReplacedNotFollowed()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString victim = dir->filePath(QStringLiteral("victim.txt"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep me");
        v.close();
        // The link sits at the installer's path and points to the other file. Opening it for
        // writing would overwrite that file.
        QVERIFY(QFile::link(victim, installerPath()));
        offer(bytes);
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        QVERIFY(!PrivateFolder::isLink(installerPath()));
        QCOMPARE(QFileInfo(installerPath()).size(), bytes.size());
        // Reading the other file again shows that it was left alone; checking the installer's path
        // by itself would not tell.
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep me"));
    }

    void download_folderThatIsALink_isRefused()
    {
        const QString elsewhere = dir->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        // Here the folder itself is the link, so folder() must not have been created before this
        // line.
        QVERIFY(QFile::link(elsewhere, folder()));
        offer(bytes);
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::error));
        QCOMPARE(provider->error().value_or(QString()),
            QStringLiteral("Download failed: the folder %1 is a link, not a folder of this user's")
                .arg(QDir::toNativeSeparators(folder())));
        // The refusal has to come before the first write, so nothing may have reached the folder
        // behind the link.
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    void install_handsOverToTheScript_andQuits()
    {
        offer(bytes);
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        provider->installAndRestart();
        // The status changes within the call, while the hand-over finishes later; hence the wait
        // for the quit that follows.
        QCOMPARE(provider->status(), UpdateStatus::installing);
        QVERIFY(QTest::qWaitFor([&] { return env->launcher.quitCount == 1; }, TestWait::acrossProcessMs));
        QCOMPARE(provider->status(), UpdateStatus::installing);
        const QString script = folder() + QStringLiteral("/velora_updater.bat");
        QCOMPARE(env->launcher.started.size(), 1);
        QCOMPARE(env->launcher.started.first().first, QStringLiteral("C:\\Windows\\System32\\cmd.exe"));
        // After /c comes the script, and the values behind it are the script's own arguments in
        // this order: the installer, then the program's path, then the last value. Reordering them
        // here means changing the script as well.
        QCOMPARE(env->launcher.started.first().second,
            (QStringList { "/c", QDir::toNativeSeparators(script), QDir::toNativeSeparators(installerPath()),
                QDir::toNativeSeparators(env->launcher.exePath), "4242" }));
        QFile written(script);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The script on disk has to be the text that UpdaterScript produces, byte for byte.
        QCOMPARE(written.readAll(), UpdaterScript::text());
    }

    void install_refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        const QString mismatch = QStringLiteral("Install failed: the installer's signature does not match the "
                                                "publisher's key");
        QTest::newRow("wrong signature") << "wrongSignature" << mismatch;
        QTest::newRow("old installer offered as new") << "replay" << mismatch;
        QTest::newRow("altered after the download") << "altered" << mismatch;
        QTest::newRow("cut after the download")
            << "cut"
            << "Install failed: the installer is 307199 bytes, not the offered 307200";
        QTest::newRow("no cmd.exe")
            << "noInterpreter"
            << "Install failed: Updates can be installed on Windows only";
        QTest::newRow("interpreter does not start") << "noStart"
                                                    << "Install failed: the command interpreter could not be started";
    }
    void install_refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        if (kind == "wrongSignature") {
            // The signature is made over bytes that differ in the last one. The length stays
            // 307200, so the size check passes and the signature has to catch it.
            server->on("GET", "/check_update.php",
                Reply::json(feed("1.0.3", installerBytes(bytes.size() - 1) + 'q', "1.0.3")));
        } else if (kind == "replay") {
            // The 1.0.3 release, genuinely signed for 1.0.3, offered again as 1.0.5.
            server->on("GET", "/check_update.php", Reply::json(feed("1.0.5", bytes, "1.0.3")));
        } else {
            server->on("GET", "/check_update.php", Reply::json(feed("1.0.3", bytes, "1.0.3")));
        }
        Reply reply;
        reply.body = bytes;
        server->on("GET", downloadPath, reply);
        // In the "noStart" row the launcher reports that the start failed.
        env->launcher.startAnswer = kind != "noStart";

        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        // Taken away only after the download, because without an interpreter the check itself
        // would already end in an error.
        if (kind == "noInterpreter")
            env->launcher.interpreter.reset();
        if (kind == "altered" || kind == "cut") {
            QFile file(installerPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (kind == "altered") {
                // One byte in the middle is overwritten and the size stays the same, so the
                // signature must be checked on the file as it is at install time, not as it was
                // when downloaded.
                file.seek(1000);
                file.write("X");
            } else {
                // The shorter file is reported by its size, 307199 against 307200, and not as a
                // wrong signature, so the size is compared first.
                file.resize(bytes.size() - 1);
            }
        }
        provider->installAndRestart();
        QVERIFY(reach(UpdateStatus::error));
        QCOMPARE(provider->error().value_or(QString()), error);
        QCOMPARE(env->launcher.quitCount, 0);
        // The other refusals must come before the launcher is asked to start anything. In the
        // "noStart" row the attempt itself is the point, so it is left out.
        if (kind != "noStart")
            QVERIFY(env->launcher.started.isEmpty());
    }

    void checkAfterDownload_needsANewDownload()
    {
        offer(bytes);
        checkAndDownload();
        QVERIFY(reach(UpdateStatus::downloaded));
        // A new check drops the finished download even though the offer is the same, so installing
        // needs another download.
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::available));
        QVERIFY(!provider->downloadedPath());
        // With no downloaded file this call does nothing and leaves the status as it was.
        provider->installAndRestart();
        QCOMPARE(provider->status(), UpdateStatus::available);
        // Gives a start that was wrongly queued the time to show up before the list is checked.
        QTest::qWait(50);
        QVERIFY(env->launcher.started.isEmpty());
    }

    // Said at the check, before anything is downloaded.
    void check_offerThisBuildCannotInstall_isNeitherOfferedNorDownloaded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("no publisher key") << "noKey" << "Version 1.0.3 is available. This build cannot install updates";
        QTest::newRow("not Windows") << "noInterpreter"
                                     << "Version 1.0.3 is available. Updates can be installed on Windows only";
    }
    void check_offerThisBuildCannotInstall_isNeitherOfferedNorDownloaded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        if (kind == "noKey")
            service().setPublisherKeyForTesting(QByteArray());
        else
            env->launcher.interpreter.reset();
        offer(bytes);
        provider->checkForUpdate();
        QVERIFY(reach(UpdateStatus::error));
        QCOMPARE(provider->error().value_or(QString()), error);
        // The provider keeps no offer here, so the download() that follows has nothing to fetch
        // and the error stays.
        QVERIFY(!provider->info());
        provider->download();
        QCOMPARE(provider->status(), UpdateStatus::error);

        // The same refusal is tried on the service itself, which must not depend on the provider
        // having stopped earlier.
        UpdateInfo info;
        info.latestVersion = QStringLiteral("1.0.3");
        info.downloadUrl = server->origin() + downloadPath;
        info.sizeBytes = bytes.size();
        bool refused = false;
        service().download(info, {}).then(
            this, [](const QString &) {}, [&](const ApiException &) { refused = true; });
        QTRY_VERIFY(refused);
        // The refusal alone does not prove that no request went out, so the test waits a little
        // before it looks at the server.
        QTest::qWait(100);
        QVERIFY(server->requestsTo(downloadPath).isEmpty());
        QVERIFY(!QFile::exists(installerPath()));
    }

    void check_feedAnswerIsReadUpTo64KiB_data()
    {
        // The notes are the padding; the other keys add a little on top, so 60 KiB of notes stays
        // under the limit and 65 KiB is past it.
        QTest::addColumn<int>("notesSize");
        QTest::addColumn<bool>("valid");
        QTest::newRow("60 KiB answer") << 60 * 1024 << true;
        QTest::newRow("65 KiB answer") << 65 * 1024 << false;
        QTest::newRow("4 MiB answer") << 4 * 1024 * 1024 << false;
    }
    void check_feedAnswerIsReadUpTo64KiB()
    {
        QFETCH(int, notesSize);
        QFETCH(bool, valid);
        QJsonObject answer = feed("1.0.3", bytes, "1.0.3");
        answer.insert("notes", QString(notesSize, QLatin1Char('n')));
        server->on("GET", "/check_update.php", Reply::json(answer));
        provider->checkForUpdate();
        if (valid) {
            QVERIFY(reach(UpdateStatus::available));
            return;
        }
        QVERIFY(reach(UpdateStatus::error));
        // An answer past the limit is reported as an invalid one and has no text of its own.
        QCOMPARE(provider->error().value_or(QString()),
            QStringLiteral("Could not check for updates: Invalid update response"));
    }

    void download_secondWhileOneRuns_isRefused()
    {
        Reply slow;
        // 300 ms keeps the first download open long enough for a second call, yet stays under the
        // 400 ms stall limit, so the first still succeeds.
        slow.bodyDelayMs = 300;
        offer(bytes, slow);
        checkAndDownload();
        QCOMPARE(provider->status(), UpdateStatus::downloading);
        // The provider ignores the second call without an error, while the service below answers
        // it with a refusal.
        provider->download();
        QCOMPARE(provider->status(), UpdateStatus::downloading);

        bool refused = false;
        service().download(*provider->info(), {}).then(
            this, [](const QString &) {}, [&](const ApiException &e) { refused = e.message.contains("already"); });
        QTRY_VERIFY(refused);
        QVERIFY(reach(UpdateStatus::downloaded));
        // One request in total shows that neither of the two further calls reached the server.
        QCOMPARE(server->requestsTo(downloadPath).size(), 1);
        QFile file(installerPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refused call must not have touched the file that the first download was writing.
        QCOMPARE(file.readAll(), bytes);
    }

    void start_reportsAFailedInstall_insteadOfChecking()
    {
        offer(bytes);
        // The argument is the code the last installer ended with. A code other than 0 is reported
        // as a failed install, in place of the usual check.
        provider->start(1223);
        QCOMPARE(provider->status(), UpdateStatus::error);
        QCOMPARE(provider->error().value_or(QString()),
            QStringLiteral("Install failed: the installer ended with code 1223 (failed or declined)"));
        // A check started by mistake would need a moment to reach the server, hence the wait
        // before the requests are counted.
        QTest::qWait(100);
        QVERIFY(server->requests().isEmpty());

        // With code 0 there is nothing to report and start() checks as usual, which is why the
        // offer was registered at the top.
        provider->start(0);
        QVERIFY(reach(UpdateStatus::available));
    }
};

QTEST_GUILESS_MAIN(TestUpdateFlow)
#include "test_update_flow.moc"
