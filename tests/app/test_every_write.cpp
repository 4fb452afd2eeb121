/*
 * Runs a table of the application's writes against a fake backend and checks what WriteSender
 * makes of the answers. writes() builds the table; the _data functions pair a row's index with an
 * answer or a way of leaving the form, and the matching test sends that write and compares
 * outcomes, toasts and the number of POSTs received. One session, backend, context and window
 * serve the whole run: initTestCase() builds them, init() clears routes, requests and doubts
 * before a row, and cleanup() removes what the row left on screen. The last test reads the sources
 * as text and fails when a path or action found there is missing from the table and from the known
 * reads.
 */
#include "app_setup.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_service.h"
#include "backend_reads.h"
#include "booking_service.h"
#include "distributor_service.h"
#include "doctor_service.h"
#include "fake_backend.h"
#include "inventory_service.h"
#include "invoice_template_provider.h"
#include "patient_service.h"
#include "return_service.h"
#include "sales_service.h"
#include "session_fixture.h"
#include "slot_service.h"
#include "stock_action_service.h"
#include "test_platform.h"
#include "toast_card.h"
#include "unknown_writes.h"
#include "write_answers.h"
#include "write_sender.h"

#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using WriteAnswers::Expect;

namespace
{

// Used for the restored session as well as in the calls of the table, so the writes name the
// pharmacy that is logged in.
constexpr int kPharmacy = 12;

/// One write the application sends: where it goes, the call its view's
/// sender starts, and the backend's answer to a stored one.
struct Write {
    // Has to be the path that `start` really posts to: the fake answer is routed by it and the
    // requests are counted by it, so a mismatch shows as a count of 0.
    QString path;
    /// The "action" of the body, for endpoints that carry several.
    QString action;
    // Called again when a test sends the write a second time, so it must build its request afresh
    // and keep nothing from the first call.
    std::function<Future<QJsonObject>()> start;
    // The plain success is enough for a call that needs no more than the flag. A row whose call
    // returns something out of the answer, such as the new doctor's id, gives its own body, or a
    // stored write could not be read as a clear success.
    QByteArray doneJson = QByteArrayLiteral(R"({"success":true})");
};

// Lets a service call with a typed result stand in the same table as those that return the raw
// answer. The value itself is dropped and WriteSender::doneAnswer() takes its place, so these rows
// test the outcome and not the number or record the service read.
template <typename T> std::function<Future<QJsonObject>()> sending(std::function<Future<T>()> call)
{
    // `call` is captured by value because the returned function is kept in the table and run long
    // after this one has returned.
    return [call] { return call().map([](const T &) { return WriteSender::doneAnswer(); }); };
}

// Shared by the "add" and "edit" rows of /doctors.php, which therefore differ only in the action
// and the doctor's id.
const DoctorDraft kDoctor { QStringLiteral("Asha Rao"), QStringLiteral("ENT"), QStringLiteral("MS"),
    QStringLiteral("9876500011"), 300 };

/// Every write, as its service sends it; `writesTheCodeSends` holds the table to the sources.
QList<Write> writes()
{
    // Built anew on each call, while the test rows carry only an index into it. The order must
    // therefore not depend on anything that changes during the run, or a row named after one write
    // would send another. Path and action together should stay unique, since they name the test
    // row and identify the request to the sender.
    return {
        { "/sales.php", "create",
            [] {
                return SalesService().createUnchecked(QStringLiteral("Ravi"), QString(), std::nullopt,
                    QStringLiteral("cash"), 100, 0,
                    { OrderedJson::object({ { QStringLiteral("stock_id"), 4 }, { QStringLiteral("qty"), 1 } }) });
            },
            R"({"success":true,"invoice_id":9,"invoice_no":"INV-9"})" },
        { "/sales.php", "cancel", [] { return SalesService().cancel(9); } },
        { "/doctors.php", "add", sending<int>([] { return DoctorService().addDoctor(kDoctor); }),
            R"({"success":true,"doctor_id":9})" },
        { "/doctors.php", "edit", sending<Done>([] { return DoctorService().updateDoctor(9, kDoctor); }) },
        { "/doctors.php", "delete", sending<Done>([] { return DoctorService().deleteDoctor(9); }) },
        { "/add_slots.php", "",
            [] {
                return SlotService().addSlots(9, kPharmacy, QStringLiteral("2026-12-18"), 15, QStringLiteral("10:00"),
                    QStringLiteral("11:00"));
            } },
        { "/delete_slots.php", "",
            [] {
                return SlotService().deleteSlots(9, kPharmacy, { 3, 4 });
            } },
        { "/add_booking.php", "",
            [] {
                return ApiService::instance().post(QStringLiteral("/add_booking.php"),
                    OrderedJson::object({ { QStringLiteral("doctor_id"), 9 }, { QStringLiteral("patient_id"), 5 },
                        { QStringLiteral("slot_id"), 3 }, { QStringLiteral("booking_date"), "2026-12-18" },
                        { QStringLiteral("status"), "pending" } }));
            },
            R"({"success":true,"booking_id":21})" },
        { "/delete_booking.php", "", [] { return BookingService().deleteBooking(21, kPharmacy); } },
        { "/update_booking_status.php", "",
            [] { return BookingService().updateStatus(21, kPharmacy, QStringLiteral("confirmed")); } },
        { "/update_booking.php", "payment",
            [] { return BookingService().updatePayment(21, QStringLiteral("paid"), kPharmacy, 300); } },
        { "/update_booking.php", "reschedule",
            [] {
                return BookingService().rescheduleBooking(
                    QStringLiteral("2026-12-19"), 21, QStringLiteral("10:15"), kPharmacy, 4);
            } },
        { "/bulk_update_date.php", "",
            [] {
                return ApiService::instance().post(QStringLiteral("/bulk_update_date.php"),
                    OrderedJson::object({ { QStringLiteral("doctor_id"), 9 }, { QStringLiteral("from_date"), "2026-12-18" },
                        { QStringLiteral("to_date"), "2026-12-19" } }));
            },
            R"({"success":true,"moved_ids":[21]})" },
        { "/patients.php", "search_or_create",
            [] { return PatientService().addPatient(QStringLiteral("Ravi"), QStringLiteral("9876500021"), kPharmacy); },
            R"({"success":true,"patient":{"patient_id":31}})" },
        { "/update_patient.php", "",
            [] {
                return PatientService().updatePatient(31, QStringLiteral("Ravi"), QStringLiteral("9876500021"),
                    kPharmacy, { QStringLiteral("MG Road"), 40, std::nullopt, std::nullopt });
            } },
        { "/delete_patient.php", "", sending<Done>([] { return PatientService().deletePatient(31, kPharmacy); }) },
        { "/bulk_inventory.php", "quick_add",
            [] {
                return InventoryService().quickAdd(
                    { OrderedJson::object({ { QStringLiteral("item_name"), "Dolo 650" }, { QStringLiteral("qty"), 10 } }) },
                    QStringLiteral("B-1"), QStringLiteral("Medline"), QStringLiteral("2026-12-17"));
            },
            R"({"success":true,"imported":1,"purchase_ids":[31]})" },
        { "/bulk_inventory.php", "update_purchase_bill",
            [] {
                return InventoryService().updatePurchaseBill(
                    { OrderedJson::object({ { QStringLiteral("item_name"), "Dolo 650" }, { QStringLiteral("qty"), 12 } }) },
                    QStringLiteral("B-1"), QStringLiteral("Medline"), QStringLiteral("B-1"), QStringLiteral("Medline"),
                    { 31 }, QStringLiteral("2026-12-17"));
            },
            R"({"success":true,"imported":1,"purchase_ids":[31]})" },
        { "/bulk_inventory.php", "save_barcode",
            [] {
                return InventoryService().saveBarcodes({ { 31, QStringLiteral("8901234567890") } });
            } },
        { "/stock_actions.php", "update_stock",
            sending<Done>([] {
                return InventoryService().updateStock(OrderedJson::object(
                    { { QStringLiteral("stock_id"), 4 }, { QStringLiteral("sales_price"), 35.5 } }));
            }) },
        { "/stock_actions.php", "adjust_stock", sending<Done>([] {
             return InventoryService().adjustStock({ { 4, 12, QStringLiteral("count"), std::nullopt } });
         }) },
        { "/stock_actions.php", "merge_batches", sending<int>([] {
             return StockActionService().mergeBatches(4, { 5, 6 });
         }),
            R"({"success":true,"merged_qty":30})" },
        { "/stock_actions.php", "update_price", sending<int>([] {
             return StockActionService().updatePrice({ 4, 5 }, 42);
         }),
            R"({"success":true,"updated":2})" },
        { "/distributors.php", "ensure",
            sending<EnsuredDistributor>([] { return DistributorService().ensure(QStringLiteral("Medline")); }),
            R"({"success":true,"distributor_id":6,"name":"Medline"})" },
        { "/distributors.php", "add", sending<int>([] {
             return DistributorService().add(QStringLiteral("Medline"), QStringLiteral("9876500031"), QString());
         }),
            R"({"success":true,"distributor_id":6})" },
        { "/distributors.php", "update", sending<Done>([] {
             return DistributorService().update(6, QStringLiteral("Medline"), QStringLiteral("9876500031"), QString());
         }) },
        { "/distributors.php", "delete", sending<Done>([] { return DistributorService().remove(6); }) },
        { "/distributors.php", "pay",
            [] {
                return DistributorService().payAnswer(
                    6, 500, QStringLiteral("2026-12-17"), QStringLiteral("cash"), QString());
            } },
        { "/purchase_returns.php", "create",
            [] { return ReturnService().createAnswer(4, 2, QStringLiteral("Damaged"), QStringLiteral("2026-12-17")); },
            R"({"success":true,"return_id":8})" },
        { "/change_password.php", "", sending<Done>([] {
             return AuthService::instance().changePassword(QStringLiteral("old-pass"), QStringLiteral("new-pass1"));
         }) },
        { "/upload_logo.php", "",
            [] {
                return ApiService::instance().multipartPostBytes(QByteArray("\x89PNG\r\n"), QStringLiteral("logo.png"));
            },
            R"({"success":true,"logo":"uploads/logo.png"})" },
        { "/invoice_template.php", "set",
            [] {
                // Owned by the application, so a case that stops before the
                // answer lands leaves nothing behind; freed on either outcome.
                auto *designs = new InvoiceTemplateProvider(QCoreApplication::instance());
                // The request starts here, once per call of `start`, so a resend gets a provider
                // of its own.
                Future<QJsonObject> chosen = designs->choose(3);
                // deleteLater() puts the deletion off until control is back in the event loop, so
                // the provider is not destroyed while its own answer is still being handled.
                chosen.then(
                    nullptr, [designs](const QJsonObject &) { designs->deleteLater(); },
                    [designs](const ApiException &) { designs->deleteLater(); });
                // The sender waits on the same future as the two handlers above, so one request
                // serves both.
                return chosen;
            } },
    };
}

/// Requests the sources send that store nothing; each is judged by the read rule instead.
const QStringList &kNotWrites = BackendReads::kReads;

QString keyOf(const Write &w)
{
    // "/sales.php" with "create" gives "/sales.php#create"; "/add_slots.php" has no action and
    // stays as it is. The same text names the test rows, serves as the request's identity in the
    // sender and is what writesTheCodeSends() looks up, so all three depend on this form.
    return w.action.isEmpty() ? w.path : w.path + u'#' + w.action;
}

// The tests mostly compare the whole list, so a second toast beside the expected one fails the row
// too.
QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

// Returns null when no message box is visible, which lets the QTRY checks poll it both for the
// question to appear and for it to go.
QMessageBox *openQuestion()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The first text is the kind of write. It takes part in telling doubts apart: the second test
// changes only this field and expects no question for the same request.
const WriteWording kWording { QStringLiteral("the change"), QStringLiteral("stored"), QStringLiteral("the list"),
    QStringLiteral("sending"), QStringLiteral("Request failed") };

} // namespace

/// Every write of the application answered every way: the backend's own
/// answers, an empty body, a bare array and a gateway's error. Only a clear
/// success is done; nothing is sent twice unless the clerk chose to.
class TestEveryWrite : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Has to outlive the context and the window, whose requests it answers; cleanupTestCase()
    // takes them down in that order.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QWidget> window;

    // Counts the POSTs that reached the backend since init(), which is how the tests prove that
    // nothing was sent twice. Endpoints that carry several actions are told apart by the body, so
    // "/sales.php" with "cancel" does not count a "create".
    int sentTo(const Write &w) const
    {
        int n = 0;
        for (const FakeBackend::Request &r : backend->requestsTo(w.path)) {
            if (r.method != "POST")
                continue;
            // An empty action ends the test before the body is parsed, so the logo upload, whose
            // body is multipart and not JSON, is counted by its path alone.
            if (w.action.isEmpty() || r.json().value(QStringLiteral("action")).toString() == w.action)
                ++n;
        }
        return n;
    }

    // init() calls this for each row, because clearing the routes removes this one as well. The
    // look-up goes to a path of its own and so never adds to sentTo() for "/patients.php".
    void answerTheLookUps()
    {
        // The patient add looks the mobile up first; nobody has it yet.
        backend->on("POST", QStringLiteral("/patients_list.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"patients":[],"total_count":0})")));
    }

private slots:
    // One session for the whole table: each row is one write and its answer.
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // Set before the context and the session exist, so that whatever they request already goes
        // to the fake backend.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        registerSubsystems(*context);
        // The instance must be in place before the session is restored and before any sender is
        // made, as code that asks for the application's context finds it here.
        AppContext::setInstance(context.get());
        QVERIFY(restoreSession(*env, *context, StoredSession { kPharmacy }));
        // Comes after the session is restored, so these limits apply to the writes under test and
        // not to the login.
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        ToastCard::setTimeScaleForTesting(20);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // The senders, forms and toasts of the rows need a window that is really on screen;
        // without one, the visibility checks below would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void init()
    {
        // Removes the previous row's answers; several rows share a path, so a route left behind
        // could answer the next write. It has to run before answerTheLookUps(), which adds a route
        // back.
        backend->clearRoutes();
        // The tests compare exact totals of 1 and 2, which hold only if counting starts from zero
        // in each row.
        backend->clearRequests();
        answerTheLookUps();
        // Each row starts with no write in doubt; the application holds them for its whole run.
        context->unknownWrites()->clear();
    }
    void cleanup()
    {
        // Runs after a failed row as well, so a toast left by one write cannot turn up in the next
        // row's toastTexts().
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        // A row that failed between opening the question and answering it leaves the box open, and
        // openQuestion() would then find it in the next row.
        if (QMessageBox *box = openQuestion())
            box->reject();
        // Takes the senders made directly under the window by the first test. Those of the second
        // test belong to a form and go with it.
        qDeleteAll(window->findChildren<WriteSender *>(Qt::FindDirectChildrenOnly));
    }
    void cleanupTestCase()
    {
        // The order matters: the window goes first with the senders and forms it owns, then the
        // context they use, then ApiService lets go of the test settings, and only then does the
        // backend at the other end of its address disappear. The environment was made first and
        // goes last.
        window.reset();
        AppContext::setInstance(nullptr);
        context.reset();
        ApiService::instance().resetForTesting();
        backend.reset();
        env.reset();
    }

    void eachWrite_eachAnswer_isDoneOnlyOnAClearSuccess_data()
    {
        // Rows carry the index, because a Write holds a function and is rebuilt from the table
        // when the row runs.
        QTest::addColumn<int>("write");
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<int>("expect");
        const QList<Write> all = writes();
        for (int i = 0; i < all.size(); ++i) {
            // The ways are made from the write's own success body, so a successful answer holds
            // the fields its service reads. A row is named like "/sales.php#create: " followed by
            // the way's name, which is the text to pass on the command line to run it alone.
            for (const WriteAnswers::Way &way : WriteAnswers::allWays(all.at(i).doneJson))
                QTest::addRow("%s: %s", qPrintable(keyOf(all.at(i))), way.name.constData())
                    << i << way.reply << int(way.expect);
        }
    }
    // Sends one write with one fixed answer. A done or refused outcome ends the test after its
    // toast is checked; an unknown one goes on to try the same request again and declines the
    // question.
    void eachWrite_eachAnswer_isDoneOnlyOnAClearSuccess()
    {
        QFETCH(int, write);
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        const Write w = writes().at(write);
        // A standing route and not a queued reply: should the sender repeat the write by itself,
        // the repeat would be answered too and show up in sentTo().
        backend->on("POST", w.path, reply);

        // Owned by the window and deleted in cleanup(), so the early returns below need no
        // clean-up of their own.
        auto *sender = new WriteSender(window.get(), kWording);
        QList<WriteOutcome> outcomes;
        // The outcomes are collected in a list, so that a signal sent twice for one write is
        // caught as well as a wrong one.
        connect(sender, &WriteSender::finished, sender, [&outcomes](WriteOutcome o) { outcomes.append(o); });
        int reloads = 0;
        WriteSender::Steps steps;
        steps.doneText = [](const QJsonObject &) { return QStringLiteral("Saved"); };
        steps.reload = [&reloads] { ++reloads; };
        // The sender recognises a repeated write by these bytes, not by the function it is given,
        // so the second send below must pass the same ones.
        const QByteArray request = keyOf(w).toUtf8();
        sender->send(request, w.start, steps);
        // Waits with the longer limit, since some answers may be settled only once the request's
        // own timeout has run out.
        QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty(), TestWait::acrossProcessMs);
        // Holds for all outcomes: even an answer that leaves the result open must not make the
        // sender post again on its own.
        QCOMPARE(sentTo(w), 1);

        switch (Expect(expect)) {
        case Expect::done:
            QCOMPARE(outcomes, QList<WriteOutcome> { WriteOutcome::Done });
            QCOMPARE(toastTexts(), QStringList { QStringLiteral("Saved") });
            return;
        case Expect::refused:
            QCOMPARE(outcomes, QList<WriteOutcome> { WriteOutcome::Refused });
            QCOMPARE(toastTexts(), QStringList { WriteAnswers::kRefusal });
            // A refusal is a clear answer that nothing was stored, so the clerk may correct and
            // send again without being asked.
            QVERIFY(!sender->wouldAsk(request));
            return;
        case Expect::unknown:
            break;
        }
        QCOMPARE(outcomes, QList<WriteOutcome> { WriteOutcome::Unknown });
        QCOMPARE(toastTexts(), QStringList { kWording.unknownText() });
        // With the outcome open, the reload runs exactly once, so the clerk can see whether the
        // change arrived.
        QCOMPARE(reloads, 1);

        // The same write again asks first, and Esc sends nothing.
        sender->send(request, w.start, steps);
        QTRY_VERIFY(openQuestion());
        QTest::keyClick(openQuestion(), Qt::Key_Escape);
        QTRY_VERIFY(!openQuestion());
        QTRY_VERIFY(!sender->isSending());
        QCOMPARE(sentTo(w), 1);
        // Declining the question is not an outcome of the write: `finished` is not emitted again.
        QCOMPARE(outcomes.size(), 1);
    }

    /// The doubt outlives the form that sent the write: the form cleared and
    /// used again, the dialog closed and opened anew, the section left while
    /// the answer was on its way. The same request asks before it goes, a
    /// different one goes at once, and a done resend ends the doubt.
    void eachWrite_unknownOutcome_outlivesTheForm_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("between");
        const QList<Write> all = writes();
        for (int i = 0; i < all.size(); ++i) {
            for (const char *between : { "the same form", "reopened", "left while sending" })
                QTest::addRow("%s: %s", qPrintable(keyOf(all.at(i))), between) << i << QString::fromLatin1(between);
        }
    }
    // The first POST gets a gateway error and leaves the write in doubt; the later one succeeds.
    // In between, the form is kept, replaced after the answer, or deleted while the answer is on
    // its way, and in all three cases the same request must ask, be declined, ask again and
    // finally go through.
    void eachWrite_unknownOutcome_outlivesTheForm()
    {
        QFETCH(int, write);
        QFETCH(QString, between);
        const Write w = writes().at(write);
        FakeBackend::Reply gateway;
        // A gateway timeout does not say whether the backend stored the write, which is what makes
        // the outcome unknown and not refused.
        gateway.status = 504;
        gateway.contentType.reset();
        const bool leaves = between == QLatin1String("left while sending");
        // The delay of 300 ms leaves time to delete the form while the request is still open; in
        // the other two cases the answer may come at once.
        if (leaves)
            gateway.delayMs = 300;
        // The queued error is used up by the first POST, and the standing success route below
        // answers the resend. With the error as a standing route, the doubt could never be ended.
        backend->queue("POST", w.path, gateway);
        backend->on("POST", w.path, FakeBackend::Reply::json(w.doneJson));
        const QByteArray request = keyOf(w).toUtf8();
        WriteSender::Steps steps;
        steps.doneText = [](const QJsonObject &) { return QStringLiteral("Saved"); };

        auto *form = new QWidget(window.get());
        auto *sender = new WriteSender(form, kWording);
        sender->send(request, w.start, steps);
        // The request must have reached the backend before the form is deleted, or the row would
        // test a write that never left.
        QTRY_COMPARE(sentTo(w), 1);
        if (leaves) {
            // Makes sure the answer has not come yet; otherwise the row would silently repeat the
            // "reopened" case.
            QVERIFY(sender->isSending());
            delete form;
            // The sender went with its form, yet the clerk must still be told, wherever they are
            // by then.
            QTRY_VERIFY(toastTexts().contains(kWording.unknownText()));
        } else {
            QTRY_VERIFY(!sender->isSending());
            if (between == QLatin1String("reopened")) {
                delete form;
            }
        }
        // The old sender is gone in both other cases, so the pointers must be renewed before they
        // are used again. The new sender has sent nothing itself, and what it knows of the doubt
        // comes from the application.
        if (between != QLatin1String("the same form")) {
            form = new QWidget(window.get());
            sender = new WriteSender(form, kWording);
        }
        QVERIFY(sender->wouldAsk(request));

        // Another request of the same kind is not held by the doubt.
        const QByteArray other = request + "+1";
        QVERIFY(!sender->wouldAsk(other));
        // This sender is a temporary that is destroyed at the end of the statement and takes
        // itself off the form, so the form does not delete it later.
        QVERIFY(!WriteSender(form,
            { QStringLiteral("another kind"), kWording.happened, kWording.where, kWording.retrying,
                kWording.refusedFallback })
                     .wouldAsk(request));

        // The same request asks; "Cancel" sends nothing and leaves the doubt.
        sender->send(request, w.start, steps);
        QTRY_VERIFY(openQuestion());
        QTest::keyClick(openQuestion(), Qt::Key_Escape);
        QTRY_VERIFY(!openQuestion());
        QTRY_VERIFY(!sender->isSending());
        QCOMPARE(sentTo(w), 1);
        // Only a clear answer may end the doubt. If declining cleared it, the next press would
        // send a possible duplicate without asking.
        QVERIFY(sender->wouldAsk(request));

        // "Send again" sends once; its clear success ends the doubt.
        sender->send(request, w.start, steps);
        QTRY_VERIFY(openQuestion());
        // Found by its object name, so a changed label does not break the test.
        auto *again = openQuestion()->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        QVERIFY(again);
        again->click();
        // 2 is the first write plus the one confirmed resend; the declined attempt in between
        // added nothing.
        QTRY_COMPARE(sentTo(w), 2);
        QTRY_VERIFY(!sender->isSending());
        QVERIFY(!sender->wouldAsk(request));
        // cleanup() looks only for senders directly under the window, so the form and its sender
        // have to be removed here.
        delete form;
    }

    /// Every endpoint and action the sources send is a row above or a request that stores nothing.
    void writesTheCodeSends()
    {
        // Entries are either a bare path or path#action, the same form as keyOf(), so reads and
        // writes can be looked up in one list.
        QStringList known = kNotWrites;
        for (const Write &w : writes())
            known.append(keyOf(w));
        const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src");
        // Matches a whole quoted literal of lower-case letters and underscores, such as
        // "/sales.php". A path with a digit, a hyphen or a folder in it is not seen by this test.
        static const QRegularExpression pathPattern(QStringLiteral("\"(/[a-z_]+\\.php)\""));
        // `"action", "add"`, `withId("pay", …)`, `withAction(QStringLiteral("list"))`.
        static const QRegularExpression actionPattern(QStringLiteral(
            "(?:\"action\"\\)?,\\s*|withId\\(|withAction\\()(?:QStringLiteral\\()?\"([a-z_]+)\""));
        QStringList missing;
        int files = 0;
        QDirIterator it(root, { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.contains(QLatin1String("/src/demo/")))
                continue;
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(in.readAll());
            QStringList paths;
            for (auto m = pathPattern.globalMatch(text); m.hasNext();)
                paths.append(m.next().captured(1));
            paths.removeDuplicates();
            // Actions are judged only together with the paths of their own file, so an action in a
            // file that names no endpoint is not checked.
            if (paths.isEmpty())
                continue;
            ++files;
            for (const QString &p : paths) {
                // A path is known if it stands alone or with some action: "/distributors.php" is
                // covered by "/distributors.php#ensure". Whether the particular action is covered
                // is decided in the loop below.
                const bool any = std::any_of(known.cbegin(), known.cend(),
                    [&p](const QString &k) { return k == p || k.startsWith(p + u'#'); });
                if (!any)
                    missing.append(p);
            }
            // Picks up names written as literals, so `withId("pay", …)` yields "pay"; an action
            // passed in a variable goes unnoticed.
            for (auto m = actionPattern.globalMatch(text); m.hasNext();) {
                const QString action = m.next().captured(1);
                // The text does not tell which path an action belongs to, so it passes if any path
                // of the file knows it. In a file with two endpoints, an "add" known for one of
                // them also covers the other.
                const bool any = std::any_of(
                    paths.cbegin(), paths.cend(), [&](const QString &p) { return known.contains(p + u'#' + action); });
                if (!any)
                    missing.append(QFileInfo(file).fileName() + QStringLiteral(" action ") + action);
            }
        }
        // Guards against a wrong or unset source folder: the loop would find nothing, and the
        // empty list of missing names would look like success.
        QVERIFY(files > 15);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

// The test class is defined in this .cpp, so the generated .moc must be included after it for its
// signals and slots to be linked in.
QTEST_MAIN(TestEveryWrite)
#include "test_every_write.moc"
