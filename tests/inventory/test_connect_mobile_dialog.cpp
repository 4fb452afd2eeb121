/*
 * Tests the phone link from the QR symbol up to the dialog and the list of received scans. The QR
 * tests draw a code and read it back with the external zbarimg program, so encoder and painter are
 * checked by an independent decoder. The dialog tests pair a real MobileLinkProvider with a
 * loopback backend whose replies are scripted before the dialog opens or a button is clicked, then
 * check pages, texts and the requests sent. init() and cleanup() rebuild the environment, backend
 * and window around each test function.
 */
#include "api_service.h"
#include "app_context.h"
#include "fake_backend.h"
#include "mobile_link_provider.h"
#include "purchase/connect_mobile_dialog.h"
#include "purchase/qr_code_widget.h"
#include "qr_code.h"
#include "test_platform.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "link_scan_list_model.h"
#include "material_icons.h"

using Reply = FakeBackend::Reply;

namespace
{

const QString kPath = QStringLiteral("/mobile_link.php");

/// What zbarimg reads from the image, or an empty text when it finds no code.
QByteArray decodeWithZbar(const QImage &image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    if (!image.save(file))
        return {};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), file });
    // A program that does not start, runs over 20 seconds or exits with an error gives an empty
    // result. The caller's comparison with the payload then fails, and the test does not hang.
    if (!zbar.waitForFinished(20000) || zbar.exitCode() != 0)
        return {};
    QByteArray out = zbar.readAllStandardOutput();
    // zbarimg ends its output with a line break that is not part of the payload. Only one is
    // removed, so a line break belonging to the payload would stay.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QImage rendered(const QrMatrix &matrix, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0x3BAFDA)); // a coloured page around the code, as in a dialog
    QPainter painter(&image);
    // A 10-pixel strip of the page colour remains on each side; with side 400 the code is painted
    // into a 380-pixel square.
    paintQr(painter, QRectF(10, 10, side - 20, side - 20), matrix);
    return image;
}

// Returns the first toast label found, in no particular order, so it suits tests that raise a
// single toast.
QString toastText()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *label = qobject_cast<QLabel *>(w); label && label->objectName() == QLatin1String("toastMessage"))
            return label->text();
    return {};
}

} // namespace

class TestConnectMobileDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Made new for each test function, so scripted replies and recorded requests do not carry over
    // to the next one.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<QWidget> window;

    int actionsSent(const char *action) const
    {
        int n = 0;
        // Each comparison adds 1 or 0, so the sum is the number of requests whose body names this
        // action.
        for (const auto &r : backend->requestsTo(kPath))
            n += r.json().value(QStringLiteral("action")).toString() == QLatin1String(action);
        return n;
    }

    // Returns only once the dialog is exposed and ends the program otherwise, so tests can read
    // its widgets right away. It needs the window made by init().
    ConnectMobileDialog *openDialog(MobileLinkProvider &provider)
    {
        ConnectMobileDialog *dialog = showConnectMobileDialog(window.get(), provider);
        if (!QTest::qWaitForWindowExposed(dialog))
            qFatal("dialog not shown");
        return dialog;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The API service is a single shared instance, so it has to be pointed at the new backend
        // for every test, before anything sends a request.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // Taken down in reverse order: the window and any dialog in it go first, while the backend
        // and the environment still exist.
        window.reset();
        backend.reset();
        env.reset();
    }

    void encodeQr_decodesToThePayload_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // This is the same text the dialog test later expects from the code drawn on screen. The
        // other rows cover a very short payload and one with percent signs and other punctuation.
        QTest::newRow("link payload") << QByteArray(R"({"v":1,"app":"velora-pc","code":"K7P2QX","session":"s-91"})");
        QTest::newRow("short") << QByteArray("P12-345");
        QTest::newRow("long upi text") << QByteArray(
            "upi://pay?pa=velorapharmacy@okaxis&pn=Velora%20Pharmacy&am=1234.50&cu=INR&tn=Bill%20"
            "S-2025-000123%20for%20medicines%20and%20consultation%20charges");
    }
    void encodeQr_decodesToThePayload()
    {
        QFETCH(QByteArray, payload);
        const QrMatrix m = encodeQr(payload);
        QVERIFY(!m.isNull());
        // A symbol of version v has 17 + 4v modules on a side, so version 1 gives 21 and version 2
        // gives 25. A size that counted the light border would fail here.
        QVERIFY(m.size() >= 21 && (m.size() - 17) % 4 == 0); // a QR version's side
        QCOMPARE(decodeWithZbar(rendered(m, 400)), payload);
    }

    void encodeQr_refusesWhatNoSymbolHolds()
    {
        QVERIFY(encodeQr(QByteArray()).isNull());
        // The largest QR symbol holds 2953 bytes at the lowest error correction, so 4000 bytes
        // cannot fit and the result is a null matrix.
        QVERIFY(encodeQr(QByteArray(4000, 'x')).isNull());
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        // Painting a null matrix must leave the image as it was, which the red pixel in the middle
        // shows.
        paintQr(painter, QRectF(0, 0, 50, 50), QrMatrix());
        painter.end();
        QCOMPARE(image.pixelColor(25, 25), QColor(Qt::red));
    }

    void dialog_opensALinkAndShowsItsCode()
    {
        MobileLinkProvider provider;
        // With 40 ms between polls the scripted statuses follow each other quickly. The replies
        // are used in this order: the new link, "waiting", "active" with 25 scans, and then
        // "active" without scans for every later poll.
        provider.setPollIntervalForTesting(40);
        backend->queue("POST", kPath,
            Reply::json(QByteArray(R"({"success":true,"session_id":"s-91","code":"K7P2QX","expires_in":300})")));
        QByteArray scans = "[";
        // The second placeholder occurs twice, so barcode and quantity share the number: the
        // second entry is {"barcode":"code2","qty":2} with a comma before it.
        for (int i = 1; i <= 25; ++i)
            scans += QStringLiteral("%1{\"barcode\":\"code%2\",\"qty\":%2}").arg(i > 1 ? "," : "").arg(i).toUtf8();
        scans += "]";
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_status":"waiting"})")));
        backend->queue("POST", kPath,
            Reply::json(QByteArray(R"({"success":true,"session_status":"active","scans":)") + scans + "}"));
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_status":"active"})")));

        ConnectMobileDialog *dialog = openDialog(provider);
        // In these tests page 0 is the spinner, page 1 the error text and page 2 the link with its
        // code.
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("pages"));
        QVERIFY(pages);
        QCOMPARE(pages->currentIndex(), 0); // the spinner while the link opens
        QTRY_COMPARE(pages->currentIndex(), 2);
        QCOMPARE(actionsSent("create"), 1);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("linkCode"))->text(), QStringLiteral("K7P2QX"));
        auto *pill = dialog->findChild<QLabel *>(QStringLiteral("statusPill"));
        QTRY_COMPARE(pill->text(), QStringLiteral("Waiting for mobile to scan\u2026"));
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("disconnectButton"))->isVisible());
        QVERIFY(!dialog->findChild<QTableView *>(QStringLiteral("scanList"))->isVisible());

        // The QR as drawn on screen decodes to the exact payload.
        auto *qr = dialog->findChild<QrCodeWidget *>(QStringLiteral("qrCode"));
        QVERIFY(qr);
        // Scaling without smoothing keeps the module edges hard, and keeping the aspect ratio
        // keeps the modules square, so the decoder sees what the widget drew, only larger.
        const QImage shot = qr->grab().toImage().scaled(660, 660, Qt::KeepAspectRatio, Qt::FastTransformation);
        QCOMPARE(decodeWithZbar(shot), QByteArray(R"({"v":1,"app":"velora-pc","code":"K7P2QX","session":"s-91"})"));

        QTRY_COMPARE(pill->text(), QStringLiteral("Mobile connected \u2014 scans land here"));
        auto *list = dialog->findChild<QTableView *>(QStringLiteral("scanList"));
        QTRY_VERIFY(list->isVisible());
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("scansHeading"))->isVisible());
        // The list shows the 20 newest of the 25 scans, newest first, so row 0 is code25 and row
        // 19 is code6. The provider's inbox still holds all 25.
        QCOMPARE(list->model()->rowCount(), 20);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("code25"));
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("\u00D725"));
        QCOMPARE(list->model()->index(19, 0).data().toString(), QStringLiteral("code6"));
        QVERIFY(list->maximumHeight() <= 140);
        QCOMPARE(provider.inbox().size(), 25);

        // Closing keeps the link; opening again shows the same code and the scans.
        dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(provider.isLinked());
        QVERIFY(provider.isPollTimerRunning());
        ConnectMobileDialog *again = openDialog(provider);
        QTRY_COMPARE(again->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentIndex(), 2);
        QCOMPARE(again->findChild<QLabel *>(QStringLiteral("linkCode"))->text(), QStringLiteral("K7P2QX"));
        QCOMPARE(again->findChild<QTableView *>(QStringLiteral("scanList"))->model()->rowCount(), 20);
        // A second "create" would be sent without being awaited, so the pause gives it time to
        // reach the backend before the count is checked.
        QTest::qWait(50);
        QCOMPARE(actionsSent("create"), 1);
        again->close();
    }

    void dialog_errorWaitsForRetry()
    {
        MobileLinkProvider provider;
        // Polls are 5 seconds apart here, so none falls into the short wait that checks for
        // silence.
        provider.setPollIntervalForTesting(5000);
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"success":false,"message":"Limit reached"})")));
        // The failure is produced before the dialog exists, so the dialog opens on a provider
        // already in the error state. The record is then cleared, and any request found later
        // comes from the dialog.
        auto failed = provider.create();
        QTRY_VERIFY(failed.isFinished());
        QCOMPARE(provider.status(), QStringLiteral("error"));
        backend->clearRequests();

        ConnectMobileDialog *dialog = openDialog(provider);
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("pages"));
        QCOMPARE(pages->currentIndex(), 1);
        // The dialog shows its own text, not the "Limit reached" message from the backend.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("errorText"))->text(),
            QStringLiteral("Could not create link. Check server + retry."));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("disconnectButton"))->isVisible());
        QTest::qWait(100);
        QVERIFY(backend->requests().isEmpty()); // nothing until Retry

        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_id":"s-2","code":"AB12"})")));
        dialog->findChild<QPushButton *>(QStringLiteral("retryButton"))->click();
        QTRY_COMPARE(pages->currentIndex(), 2);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("linkCode"))->text(), QStringLiteral("AB12"));
        dialog->close();
    }

    /// A run without a phone link says so in place of a link, and asks nothing.
    void dialog_withoutAPhoneLinkSaysSoAndSendsNothing()
    {
        AppContext context;
        // The context has to be installed, with its reason text, before the dialog opens, as the
        // dialog shows that text in place of the usual error and hides Retry.
        AppContext::setInstance(&context);
        context.setPhoneLinkUnavailable(QStringLiteral("The phone link is not available in the demo."));
        MobileLinkProvider provider;
        ConnectMobileDialog *dialog = openDialog(provider);
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("pages"));
        QTRY_COMPARE(pages->currentIndex(), 1);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("errorText"))->text(),
            QStringLiteral("The phone link is not available in the demo."));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("retryButton"))->isVisible());
        QTest::qWait(100);
        QVERIFY(backend->requests().isEmpty());
        // Closing may already delete the dialog, in which case the pointer is null and the delete
        // does nothing. Either way the dialog is gone before the instance is cleared and the local
        // context ends.
        QPointer<ConnectMobileDialog> open(dialog);
        dialog->close();
        delete open.data();
        AppContext::setInstance(nullptr);
    }

    void dialog_disconnectClosesAndSaysSo()
    {
        MobileLinkProvider provider;
        provider.setPollIntervalForTesting(5000);
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_id":"s-3","code":"ZZ9"})")));
        Reply slowDisconnect = Reply::json(QByteArray(R"({"success":true})"));
        // The queued reply answers "create", so the delayed one is left for "disconnect". At 200
        // ms it is still pending when the test looks after 100 ms, which shows the dialog staying
        // open until the answer arrives.
        slowDisconnect.delayMs = 200;
        backend->on("POST", kPath, slowDisconnect);
        QPointer<ConnectMobileDialog> dialog = openDialog(provider);
        QTRY_COMPARE(dialog->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentIndex(), 2);

        dialog->findChild<QPushButton *>(QStringLiteral("disconnectButton"))->click();
        // The provider is idle as soon as the button is clicked, before the backend has answered.
        QCOMPARE(provider.status(), QStringLiteral("idle"));
        QTest::qWait(100); // while the request runs the dialog opens no new link
        QVERIFY(dialog);
        QTRY_VERIFY(dialog.isNull()); // closed, and deleted with it
        QCOMPARE(actionsSent("create"), 1);
        QCOMPARE(actionsSent("disconnect"), 1);
        QTRY_COMPARE(toastText(), QStringLiteral("Mobile disconnected"));
        QVERIFY(!provider.session());
    }

    void dialog_closesOnAClickOutside()
    {
        MobileLinkProvider provider;
        provider.setPollIntervalForTesting(5000);
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_id":"s-4","code":"AB1"})")));
        QPointer<ConnectMobileDialog> dialog = openDialog(provider);
        QTRY_COMPARE(dialog->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentIndex(), 2);
        // What a click on the window at that point reaches.
        QWidget *under = window->childAt(10, 10);
        QVERIFY(under);
        // QTest sends the event to the widget it is given, whatever covers it on screen. The test
        // therefore finds the topmost child at (10, 10) itself and maps the point into that
        // child's coordinates.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), QPoint(10, 10)));
        QTRY_VERIFY(dialog.isNull());
        // Closing the dialog is not disconnecting: the link stays.
        QCOMPARE(actionsSent("disconnect"), 0);
        // The window takes clicks again once the dialog is gone.
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("outsideClickBarrier")));
    }

    void scanListModel_passesTheModelTester()
    {
        LinkScanListModel model;
        // The tester is attached before any scans are set, so it observes both the filling and the
        // later emptying of the model. In this mode a broken model rule is reported as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<LinkScan> scans;
        for (int i = 0; i < 25; ++i)
            scans.append({ QStringLiteral("purchase"), QStringLiteral("c%1").arg(i), i + 1 });
        model.setScans(scans);
        QCOMPARE(model.rowCount(), 20);
        // Each received scan is marked with the scanner glyph, beside its barcode only.
        const auto icon = model.index(0, LinkScanListModel::BarcodeColumn).data(Qt::DecorationRole).value<QIcon>();
        const QImage drawn = icon.pixmap(LinkScanListModel::kIconSize).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn,
            MaterialIcons::icon(MaterialIcons::Glyph::qrCodeScanner, qApp->palette().color(QPalette::PlaceholderText),
                LinkScanListModel::kIconSize)
                .pixmap(LinkScanListModel::kIconSize)
                .toImage());
        // Comparing with a second glyph shows that the match above means something: if every glyph
        // were drawn as the same blank or fallback image, this check would fail.
        QVERIFY(drawn
            != MaterialIcons::icon(MaterialIcons::Glyph::phonelink, qApp->palette().color(QPalette::PlaceholderText),
                LinkScanListModel::kIconSize)
                   .pixmap(LinkScanListModel::kIconSize)
                   .toImage());
        QVERIFY(!model.index(0, LinkScanListModel::QtyColumn).data(Qt::DecorationRole).isValid());
        // An empty list must clear the earlier rows, again under the tester's eye.
        model.setScans({});
        QCOMPARE(model.rowCount(), 0);
    }
};

// Supplies main() with an application object. The .moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestConnectMobileDialog)
#include "test_connect_mobile_dialog.moc"
