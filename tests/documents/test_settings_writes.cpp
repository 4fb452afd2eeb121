/*
 * Sends three settings writes (password, logo, invoice design) and has the fake backend answer
 * each in every way WriteAnswers lists. kWrites holds what differs between the writes, open()
 * hides their views behind the same press and form functions, and sets() counts what reached the
 * backend. One press must send one request, and its outcome must show as the matching toast. After
 * a refusal the next press sends again at once, while after an unclear answer it must ask first.
 * init() has to settle the session and clear the request log before any of these counts mean
 * anything.
 */
#include "api_service.h"
#include "appearance_panel.h"
#include "bill_printout_provider.h"
#include "change_password_panel.h"
#include "documents_registration.h"
#include "fake_backend.h"
#include "invoice_design_hook.h"
#include "invoice_template_provider.h"
#include "logo_avatar.h"
#include "profile_panel.h"
#include "session_fixture.h"
#include "shell_registration.h"
#include "tap_card.h"
#include "theme_provider.h"
#include "toast_card.h"
#include "write_answers.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Reply = FakeBackend::Reply;
using WriteAnswers::Expect;

namespace
{

// Lists only the toasts visible at the moment of the call, so a test that expects one has to poll.
QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

// Finds the open message box by searching the top-level widgets, as the test holds no pointer to
// it. Returns nullptr when none is visible; the caller does not own the box.
QMessageBox *question()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// What differs from one write to the next. An empty doneToast means that success is not checked by
// a toast, as for the invoice design.
struct Write
{
    QString path;
    QByteArray doneJson;
    QString doneToast;
    QString unknownToast;
};

// The keys double as the values of the test's "write" column and as the names open() compares
// with. An unknown key would give an empty Write, because QHash::value() returns a default one.
const QHash<QString, Write> kWrites = {
    {QStringLiteral("password"),
        {QStringLiteral("/change_password.php"), R"({"success":true})",
            QStringLiteral("Password changed successfully"),
            QStringLiteral("No clear answer from the server: the password may have been changed. Check which password "
                           "logs in before changing it again.")}},
    {QStringLiteral("logo"),
        {QStringLiteral("/upload_logo.php"), R"({"success":true})", QStringLiteral("Logo uploaded successfully"),
            QStringLiteral("No clear answer from the server: the logo may have been uploaded. Check the profile "
                           "before uploading again.")}},
    {QStringLiteral("invoice design"),
        {QStringLiteral("/invoice_template.php"), R"({"success":true})", QString(),
            QStringLiteral("No clear answer from the server: the invoice design may have been saved. Check the chosen "
                           "design before choosing it again.")}},
};

// Encodes a small real PNG in memory, so the logo write has a decodable image to send. The buffer
// must be open for writing before save() can fill the bytes.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

/// The settings' writes, the backend answering each way.
class TestSettingsWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    QTemporaryDir dir;

    /// The view of the write, shown, with its send press and what its form shows.
    struct Open
    {
        // Owns the panel. The functions below capture it as a plain pointer, so they may be called
        // only while this view lives.
        std::unique_ptr<QWidget> view;
        std::function<void()> press;
        // What is read back differs by write: the new password typed, the avatar's path or the
        // provider's design id.
        std::function<QString()> form;
    };

    // Builds the panel for the named write, shows it and returns once it is exposed. A name other
    // than "password" or "logo" gets the appearance panel.
    Open open(const QString &write)
    {
        Open o;
        if (write == QLatin1String("password")) {
            auto *panel = new ChangePasswordPanel();
            o.view.reset(panel);
            QTest::keyClicks(panel->findChild<QLineEdit *>(QStringLiteral("currentPassword")), QStringLiteral("old1"));
            QTest::keyClicks(panel->findChild<QLineEdit *>(QStringLiteral("newPassword")), QStringLiteral("new12"));
            QTest::keyClicks(panel->findChild<QLineEdit *>(QStringLiteral("confirmPassword")), QStringLiteral("new12"));
            o.press = [panel] {
                QTest::keyClick(panel->findChild<QLineEdit *>(QStringLiteral("confirmPassword")), Qt::Key_Return);
            };
            o.form = [panel]() -> QString {
                return panel->findChild<QLineEdit *>(QStringLiteral("newPassword"))->text();
            };
        } else if (write == QLatin1String("logo")) {
            // Must be in place before the panel is shown, because the panel reads the profile as
            // it opens.
            backend->on("GET", QStringLiteral("/profile.php"),
                Reply::json(QByteArray(R"({"success":true,"pharmacy":{"pharmacy_id":7,"name":"A"}})")));
            auto *panel = new ProfilePanel();
            o.view.reset(panel);
            // The directory is a member of the test object, so the file is still there when a
            // later press picks it again.
            const QString path = dir.path() + QStringLiteral("/logo.png");
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(pngBytes());
            f.close();
            TestEnvironment *e = env.get();
            o.press = [panel, e, path] {
                // The dialog's answer has to be ready before the click that asks for it, so each
                // press sets it anew.
                e->dialogs.setNextAnswer(path);
                QTest::mouseClick(panel->avatar(), Qt::LeftButton);
            };
            o.form = [panel] { return panel->avatar()->path(); };
        } else {
            auto *panel = new AppearancePanel(
                context->provider<ThemeProvider>(), context->provider<BillPrintoutProvider>());
            o.view.reset(panel);
            o.press = [panel] {
                // init() leaves design 2 chosen, so the first press on card 5 is a real change.
                QTest::mouseClick(panel->findChild<TapCard *>(QStringLiteral("designCard5")), Qt::LeftButton);
            };
            o.form = [this] { return QString::number(context->provider<InvoiceTemplateProvider>().templateId()); };
        }
        // Baseline for the wait below. Taken after show(), it could already include the opening
        // read, and the wait would then run out.
        const qsizetype profileReads = backend->requestsTo(QStringLiteral("/profile.php")).size();
        o.view->resize(900, 800);
        o.view->show();
        // Only warns, since QVERIFY returns without a value and cannot be used in a function that
        // returns one.
        if (!QTest::qWaitForWindowExposed(o.view.get()))
            qWarning("view not exposed");
        // The profile panel reads the profile as it opens: that read must have
        // arrived before a test counts the reads that follow a write.
        if (write == QLatin1String("logo")
            && !QTest::qWaitFor(
                [&] { return backend->requestsTo(QStringLiteral("/profile.php")).size() > profileReads; },
                TestWait::acrossProcessMs))
            qWarning("the profile panel read no profile");
        return o;
    }

    // Counts the requests on the write's path except those whose action is "get". The invoice
    // design is read and written through the same path, so a plain count would mix the two. A body
    // without an action counts as a write.
    int sets(const Write &w) const
    {
        int n = 0;
        for (const FakeBackend::Request &r : backend->requestsTo(w.path))
            n += r.json().value(QStringLiteral("action")).toString() != QLatin1String("get");
        return n;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is shared by the whole process, so the address and timeouts are set before
        // the new context can send anything.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        ToastCard::setTimeScaleForTesting(20);
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        registerShell(*context);
        registerDocuments(*context);
        // Needed before the session is restored, because the design id 2 awaited below comes from
        // this answer.
        backend->on("POST", QStringLiteral("/invoice_template.php"),
            Reply::json(QByteArray(R"({"success":true,"template_id":"2"})")));
        QVERIFY(restoreSession(*env, *context));
        QTRY_COMPARE(context->provider<InvoiceTemplateProvider>().templateId(), 2);
        backend->clearRequests();
    }
    void cleanup()
    {
        // Toasts are found through a static list, so one left over could satisfy the next row's
        // search for the same text.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        // A row that fails midway may leave its question open, and question() would find it in the
        // next row.
        if (QMessageBox *box = question())
            box->reject();
        setInvoiceDesignHook({});
        context.reset();
        backend.reset();
        env.reset();
    }

    // Crosses the three writes with the ways of answering. The expected outcome travels as an int
    // and is cast back to Expect in the test.
    void write_isSentOnceAndItsOutcomeShown_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("expect");
        for (const QString &write :
            {QStringLiteral("password"), QStringLiteral("logo"), QStringLiteral("invoice design")}) {
            for (const WriteAnswers::Way &way : WriteAnswers::allWays(kWrites.value(write).doneJson))
                QTest::newRow(qPrintable(write + QStringLiteral(": ") + QString::fromUtf8(way.name)))
                    << write << way.reply << int(way.expect);
        }
    }
    // Presses twice while the first write is pending, checks the outcome, then presses once more
    // to see whether the view sends again or asks.
    void write_isSentOnceAndItsOutcomeShown()
    {
        QFETCH(QString, write);
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        const Write w = kWrites.value(write);
        Open o = open(write);
        const int profileReads = int(backend->requestsTo(QStringLiteral("/profile.php")).size());
        // All requests to the design endpoint less the writes, which leaves the pulls. This holds
        // only for the invoice design, the one write for which the number is used.
        const int pulls = int(backend->requestsTo(QStringLiteral("/invoice_template.php")).size()) - sets(w);
        // Holds the answer back at least 200 ms, so the second press falls while the first write
        // is still pending.
        reply.delayMs = std::max(reply.delayMs, 200);
        // Queued after open(), so the requests already received during opening have not used up
        // the reply meant for the write.
        backend->queue("POST", w.path, reply);
        const QString before = o.form();
        o.press();
        QTRY_COMPARE_WITH_TIMEOUT(sets(w), 1, TestWait::acrossProcessMs);
        o.press(); // a press while it is on its way sends nothing more
        switch (Expect(expect)) {
        case Expect::done:
            if (!w.doneToast.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(w.doneToast), TestWait::acrossProcessMs);
            // A polled comparison would pass at once on the first request. The fixed wait outlasts
            // the 200 ms delay and gives a second write time to turn up.
            QTest::qWait(300);
            QCOMPARE(sets(w), 1);
            QVERIFY(!toastTexts().contains(w.unknownToast));
            return;
        case Expect::refused:
            QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(WriteAnswers::kRefusal), TestWait::acrossProcessMs);
            break;
        case Expect::unknown:
            QTRY_VERIFY2_WITH_TIMEOUT(
                toastTexts().contains(w.unknownToast), qPrintable(toastTexts().join(u'|')), TestWait::acrossProcessMs);
            // What would show it is read again.
            if (write == QLatin1String("logo"))
                QTRY_COMPARE(int(backend->requestsTo(QStringLiteral("/profile.php")).size()), profileReads + 1);
            // The pull shares its path with the write, so the writes are subtracted before looking
            // for exactly one more read.
            if (write == QLatin1String("invoice design"))
                QTRY_COMPARE(int(backend->requestsTo(w.path).size()) - sets(w), pulls + 1);
            break;
        }
        QCOMPARE(sets(w), 1);
        // The typed password must survive a refusal or an unclear answer, so that the user can
        // press again without retyping it.
        if (write == QLatin1String("password"))
            QCOMPARE(o.form(), before);

        QTest::qWait(50);
        o.press();
        // A refusal is a clear answer that nothing was changed, so this press needs no question
        // and brings the count to 2.
        if (Expect(expect) == Expect::refused) {
            QTRY_COMPARE(sets(w), 2);
            return;
        }
        QTRY_VERIFY(question());
        // Return takes the question's default button. The count staying at 1 shows that the
        // default does not send the write again.
        QTest::keyClick(question(), Qt::Key_Return);
        QTRY_VERIFY(!question());
        QTest::qWait(100);
        QCOMPARE(sets(w), 1);
    }
};

QTEST_MAIN(TestSettingsWrites)
#include "test_settings_writes.moc"
