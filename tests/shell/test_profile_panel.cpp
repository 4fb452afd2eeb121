/*
 * Runs the profile panel against a local fake server: a test sets the replies, opens the panel,
 * which asks for /profile.php, and then checks labels, avatar, toasts and the requests that
 * arrived. It covers failed loads and retry, session values that fill gaps in the record, and the
 * outcomes of a logo upload. init restores a session with a logo path before each test, and
 * fallbacks and failed uploads are measured against that path. Replies arrive through the event
 * loop, so results are polled for.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "logo_avatar.h"
#include "profile_panel.h"
#include "session_fixture.h"
#include "toast_card.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace
{

using Reply = FakeBackend::Reply;

QStringList toastTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        for (auto *toast : w->findChildren<ToastCard *>())
            if (auto *label = toast->findChild<QLabel *>(QStringLiteral("toastMessage")))
                texts.append(label->text());
    return texts;
}

// Encodes a small one-colour picture in memory. The bytes are the same at each call, so a test can
// write them to a file and later look for them in the upload's body.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(0x0F, 0x9D, 0x7A));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts the text in as the raw JSON value of pharmacy, so a test can pass a wrong type: [] gives a
// list where an object is expected. The answer around it reports success either way.
Reply profile(const QByteArray &pharmacy)
{
    return Reply::json(QByteArray(R"({"success":true,"pharmacy":)") + pharmacy + "}");
}

/// The value shown in a detail row, or none when the row is absent.
std::optional<QString> rowValue(QWidget *panel, const QString &row)
{
    // A row that exists but is blank gives an empty string, which tests tell apart from a missing
    // row.
    for (QWidget *w : panel->findChildren<QWidget *>(row))
        if (auto *value = w->findChild<QLabel *>(QStringLiteral("rowValue")))
            return value->text();
    return std::nullopt;
}

} // namespace

class TestProfilePanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    QTemporaryDir dir;

    // Replies must be set before this call, since opening the panel sends its first request. The
    // panel may still be loading on return; callers wait for that themselves.
    std::unique_ptr<ProfilePanel> openPanel()
    {
        auto panel = std::make_unique<ProfilePanel>();
        panel->resize(900, 700);
        panel->show();
        // QVERIFY returns without a value and so cannot be used here; a failed wait is logged
        // instead.
        if (!QTest::qWaitForWindowExposed(panel.get()))
            qWarning("profile not exposed");
        return panel;
    }
    QString logoFile()
    {
        const QString path = dir.path() + QStringLiteral("/shop logo.png");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // QFile writes out its data and closes when f goes out of scope, so the file is complete
        // for the caller.
        f.write(pngBytes());
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The address must be set before a session is restored or a panel opened, so that their
        // requests reach the fake server.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        StoredSession session;
        session.logo = QStringLiteral("uploads/session.png");
        QVERIFY(restoreSession(*env, *context, session));
        // Drops whatever restoring the session may have sent, so the tests count requests from
        // zero.
        backend->clearRequests();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init, so the context goes while the server and the
        // environment still exist.
        context.reset();
        backend.reset();
        env.reset();
    }

    void loadFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        // Two texts are told apart: Invalid response when success is not the boolean true or
        // pharmacy is missing, and Failed to load profile when the record or one of its fields has
        // the wrong type. The server's own Nope is not shown.
        QTest::newRow("no pharmacy") << Reply::json(QByteArray(R"({"success":true})")) << "Invalid response";
        QTest::newRow("success false with a message")
            << Reply::json(QByteArray(R"({"success":false,"message":"Nope","pharmacy":{}})")) << "Invalid response";
        QTest::newRow("success as text") << Reply::json(QByteArray(R"({"success":"true","pharmacy":{}})"))
                                         << "Invalid response";
        QTest::newRow("id as text") << profile(R"({"pharmacy_id":"12","name":"A"})") << "Failed to load profile";
        QTest::newRow("name as number") << profile(R"({"pharmacy_id":12,"name":5})") << "Failed to load profile";
        QTest::newRow("pharmacy a list") << profile("[]") << "Failed to load profile";
        // The empty message tells the test to take the expected text from ApiService itself.
        QTest::newRow("server error") << Reply::json(QByteArray(R"({"success":false,"message":"Server busy"})"), 500)
                                      << QString();
    }
    void loadFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        backend->on("GET", "/profile.php", reply);
        if (message.isEmpty()) {
            // The client's own text for this answer, whatever it words it as.
            Future<QJsonObject> direct = ApiService::instance().get(QStringLiteral("/profile.php"));
            QVERIFY(settle(direct));
            QVERIFY(direct.isFailed());
            message = direct.error().message;
        }
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        auto *error = panel->findChild<QLabel *>(QStringLiteral("profileError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // Retry asks again and a good answer replaces the error.
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"Sunrise Medicos"})"));
        // Counted and not assumed to be 1, since the server error row has already sent a request
        // of its own.
        const int before = static_cast<int>(backend->requestsTo("/profile.php").size());
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("profileRetry")), Qt::LeftButton);
        QVERIFY(backend->waitForRequestsTo("/profile.php", before + 1));
        QTRY_VERIFY(!panel->isLoading() && !error->isVisible());
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("profileName"))->text(), QStringLiteral("Sunrise Medicos"));
    }

    // The record's name is empty and its mobile is missing, so both come from the session. An
    // empty licence is not replaced: its row stays, blank, and the chip is hidden. The unknown
    // field extra does no harm.
    void showsTheRecordWithTheSessionsFallbacks()
    {
        backend->on(
            "GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"","license_number":"","address":"MG Road, Pune",
                "pharmacy_code":"PH-12","created_at":"2024-03-05 10:00:00","extra":[1]})"));
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        const QList<FakeBackend::Request> asked = backend->requestsTo("/profile.php");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().rawQuery, QByteArray());
        QCOMPARE(asked.first().header("Authorization"), QByteArray("Bearer tok-7"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("profileName"))->text(), QStringLiteral("Sunrise Pharmacy"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("profileCode"))->text(), QStringLiteral("PH-12"));
        QCOMPARE(rowValue(panel.get(), "rowMobile"), std::optional<QString>("9876500001"));
        QCOMPARE(rowValue(panel.get(), "rowLicense"), std::optional<QString>(""));
        QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("profileLicenseChip"))->isVisible());
        QCOMPARE(rowValue(panel.get(), "rowAddress"), std::optional<QString>("MG Road, Pune"));
        QCOMPARE(rowValue(panel.get(), "rowPharmacyId"), std::optional<QString>("12"));
        // The date is turned round and the time dropped: 2024-03-05 10:00:00 shows as 05/03/2024.
        QCOMPARE(rowValue(panel.get(), "rowOnboarded"), std::optional<QString>("05/03/2024"));
        // No logo on the record: the session's path stands.
        QCOMPARE(panel->avatar()->path(), QStringLiteral("uploads/session.png"));
    }

    void avatar_loadsTheImageWithoutTheToken()
    {
        backend->on("GET", "/uploads/logo.png", Reply { 200, QByteArray("image/png"), pngBytes() });
        const QString url = backend->origin() + QStringLiteral("/uploads/logo.png");
        backend->on("GET", "/profile.php",
            profile(QByteArray(R"({"pharmacy_id":12,"name":"A","logo":")") + url.toUtf8() + "\"}"));
        auto panel = openPanel();
        QTRY_VERIFY(panel->avatar()->hasImage());
        const QList<FakeBackend::Request> images = backend->requestsTo("/uploads/logo.png");
        QCOMPARE(images.size(), 1);
        // Unlike the profile request, the image is fetched without an Authorization header; an
        // absent header reads as an empty array.
        QCOMPARE(images.first().header("Authorization"), QByteArray());
    }

    void avatar_emptyRecordLogoShowsTheStoreIcon()
    {
        // An empty logo differs from a missing one: here it overrides the session's path, whereas
        // a record without the key leaves that path standing.
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A","logo":""})"));
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(panel->avatar()->path(), QString());
        QVERIFY(!panel->avatar()->hasImage());
    }

    void uploadName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        // Both kinds of slash separate folders on whatever platform the test runs, even mixed in
        // one path, and the part after the last of them is kept. A bare name passes unchanged.
        QTest::newRow("backslashes") << "C:\\Users\\desk\\logo.png"
                                     << "logo.png";
        QTest::newRow("slashes") << "/home/desk/Pictures/shop logo.jpg"
                                 << "shop logo.jpg";
        QTest::newRow("mixed") << "C:/Users\\desk/logo.webp"
                               << "logo.webp";
        QTest::newRow("bare") << "logo.png"
                              << "logo.png";
    }
    void uploadName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QCOMPARE(ProfilePanel::uploadName(chosen), name);
    }

    void upload_outcomes_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("toast");
        // The path expected afterwards in both the settings store and the session;
        // uploads/session.png means the old one was kept.
        QTest::addColumn<QString>("storedLogo");
        QTest::newRow("new logo") << Reply::json(QByteArray(R"({"success":true,"logo":"uploads/new.png"})"))
                                  << "Logo uploaded successfully"
                                  << "uploads/new.png";
        QTest::newRow("success without a logo")
            << Reply::json(QByteArray(R"({"success":true})")) << "Logo uploaded successfully"
            << "uploads/session.png";
        QTest::newRow("refused with a message")
            << Reply::json(QByteArray(R"({"success":false,"message":"File too large"})")) << "File too large"
            << "uploads/session.png";
        QTest::newRow("refused without one") << Reply::json(QByteArray(R"({"success":false})")) << "Upload failed"
                                             << "uploads/session.png";
        // A message of the wrong type makes the whole answer unreadable, so the toast differs from
        // that of a refusal without a message.
        QTest::newRow("message not a text")
            << Reply::json(QByteArray(R"({"success":false,"message":7})")) << "Failed to upload logo"
            << "uploads/session.png";
    }
    void upload_outcomes()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, toast);
        QFETCH(QString, storedLogo);
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A"})"));
        backend->on("POST", "/upload_logo.php", reply);
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        env->dialogs.setNextAnswer(logoFile());
        QTest::mouseClick(panel->avatar(), Qt::LeftButton);
        QCOMPARE(env->dialogs.asked.last().extensionOrFilter, QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
        QVERIFY(backend->waitForRequestsTo("/upload_logo.php", 1));
        QTRY_VERIFY(toastTexts().contains(toast));
        QTRY_VERIFY(!panel->avatar()->isUploading());
        const FakeBackend::Request sent = backend->requestsTo("/upload_logo.php").first();
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // The form has a single part, which carries the file's bytes unchanged and its name
        // without the folder.
        QCOMPARE(sent.body.count("Content-Disposition: form-data;"), 1);
        QVERIFY(sent.body.contains(R"(Content-Disposition: form-data; name="logo"; filename="shop logo.png")"));
        QVERIFY(sent.body.contains(pngBytes()));
        QCOMPARE(env->store.values.value(QStringLiteral("pharmacy_logo")), storedLogo);
        QCOMPARE(AppContext::instance().auth().logo(), std::optional<QString>(storedLogo));
        // A new logo makes the panel load the profile again, so 2 requests are expected: the
        // opening and the reload. The other outcomes leave it at 1.
        const bool reloaded = storedLogo == QStringLiteral("uploads/new.png");
        QCOMPARE(backend->requestsTo("/profile.php").size(), reloaded ? 2 : 1);
    }

    void upload_aLogoOverTheLimitNamesItAndSendsNothing()
    {
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A"})"));
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        const QString path = dir.path() + QStringLiteral("/big logo.png");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 10 × 1024 × 1024 + 1 = 10485761 bytes, one above the limit. resize sets the length
        // without writing a picture, so the refusal has to come from the size.
        QVERIFY(f.resize(10 * 1024 * 1024 + 1));
        f.close();
        env->dialogs.setNextAnswer(path);
        QTest::mouseClick(panel->avatar(), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("The logo is larger than 10 MB. Choose a smaller image.")));
        QVERIFY(backend->requestsTo("/upload_logo.php").isEmpty());
        QVERIFY(!panel->avatar()->isUploading());
    }

    void upload_cancelledSendsNothing()
    {
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A"})"));
        auto panel = openPanel();
        QTRY_VERIFY(!panel->isLoading());
        env->dialogs.setNextAnswer(std::nullopt);
        QTest::mouseClick(panel->avatar(), Qt::LeftButton);
        // Gives a request sent by mistake time to arrive before its absence is checked.
        QTest::qWait(100);
        QVERIFY(backend->requestsTo("/upload_logo.php").isEmpty());
        QVERIFY(!panel->avatar()->isUploading());
    }

    // Plays a race of two answers. The refresh is asked before the upload ends (300 ms) but
    // answered after it (900 ms), still with the old logo; in between, the reload that follows the
    // upload brings the new one. The late answer is out of date and must not win.
    void refreshDuringUpload_neverBringsBackTheOldLogo()
    {
        backend->queue("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A","logo":"uploads/old.png"})"));
        auto panel = openPanel();
        QTRY_COMPARE(panel->avatar()->path(), QStringLiteral("uploads/old.png"));
        Reply slowUpload = Reply::json(QByteArray(R"({"success":true,"logo":"uploads/new.png"})"));
        slowUpload.delayMs = 300;
        backend->on("POST", "/upload_logo.php", slowUpload);
        // The refresh's answer comes last, with the logo before the upload.
        Reply lateOld = profile(R"({"pharmacy_id":12,"name":"A","logo":"uploads/old.png"})");
        lateOld.delayMs = 900;
        // The test relies on queued replies going out once and in order, ahead of the standing
        // one: the opening took the first, the refresh takes this, and the reload gets the
        // standing reply below.
        backend->queue("GET", "/profile.php", lateOld);
        backend->on("GET", "/profile.php", profile(R"({"pharmacy_id":12,"name":"A","logo":"uploads/new.png"})"));
        env->dialogs.setNextAnswer(logoFile());
        QTest::mouseClick(panel->avatar(), Qt::LeftButton);
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("refreshProfile")), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Logo uploaded successfully")));
        QVERIFY(backend->waitForRequestsTo("/profile.php", 3));
        // Longer than the 900 ms delay, so the late answer has arrived when the path is checked. A
        // check made earlier would pass without having met the race.
        QTest::qWait(1200);
        QCOMPARE(panel->avatar()->path(), QStringLiteral("uploads/new.png"));
    }
};

QTEST_MAIN(TestProfilePanel)
#include "test_profile_panel.moc"
