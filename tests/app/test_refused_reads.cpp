/*
 * Runs the app's lists, the home's figures and the dialogs against a fake backend that refuses,
 * sends nothing readable or fails outright, and checks that the failure is put in words and never
 * passes for an empty result. Three tables, scene(), otherLists() and dialogReads(), describe
 * under a name how to open a view, which request fills it and how to read what it shows. The _data
 * functions pair those names with answers, and each test looks its name up again, sets the answer
 * on the backend, opens the view and polls it. init() builds environment, backend, session and
 * window afresh before each row and cleanup() takes them down in reverse. The last test compares
 * the same tables with the list of reads in BackendReads.
 */
#include "app_setup.h"

#include "api_service.h"
#include "app_context.h"
#include "backend_reads.h"
#include "bookings/booking_form_dialog.h"
#include "bookings/bookings_section.h"
#include "bookings/bulk_edit_dialog.h"
#include "dashboard_home.h"
#include "distributors/distributor_ledger_dialog.h"
#include "distributors/distributor_purchases_dialog.h"
#include "distributors/distributors_panel.h"
#include "doctor_model.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/doctors_section.h"
#include "fake_backend.h"
#include "history/sale_history_panel.h"
#include "patients/patients_section.h"
#include "platform.h"
#include "purchase/purchase_bills_panel.h"
#include "retry_bar.h"
#include "returns/returns_panel.h"
#include "session_fixture.h"
#include "stickers/barcode_reprint_dialog_view.h"
#include "stock/expiry_dashboard_dialog.h"
#include "stock/stock_merge_dialog.h"
#include "stock/stock_panel.h"
#include "suggestion_lists.h"
#include "test_platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace
{

using Reply = FakeBackend::Reply;

/// The body of a server's own error page, answered with status 500.
const QByteArray k500Page = "<html><head><title>500 Internal Server Error</title></head><body></body></html>";

/// One list or figure view as a clerk meets it: the request that fills it, an
/// answer with three rows, how to open and reload it, and what it shows.
struct Scene {
    // Scenes are filled by position in scene(), so a field added in the middle shifts every
    // initialiser there; a new one belongs at the end, with a default. Method and path together
    // choose the fake answer and are also what asked() counts by.
    QByteArray method;
    QString path;
    // The good answer, used for the first load and again for Retry. Each list scene carries three
    // rows, because the reload test expects "3" for all of them.
    QByteArray rows;
    // The view gets the test's window as its parent, so it is destroyed with that window and no
    // test deletes it.
    std::function<QWidget *(QWidget *parent)> open;
    // The object name of a QToolButton inside the view. The reload test looks it up by type and
    // name, so a button of another class under the same name is not found.
    const char *reloadButton;
    /// What the view shows of the rows: their number, or a figure's text.
    std::function<QString(QWidget *view)> shown;
    /// The view's own words for a refusal that names no reason.
    QString fallback;
    /// The name of the bar over the rows under test.
    const char *barName = "retryBar";
    /// What it says of an answer it cannot read; the fallback when empty.
    QString unreadable = QString();
    /// Another read of the view, answered well: the one under test alone fails.
    QString besidesPath = QString();
    // Used only when besidesPath is set. The first load test then answers that path with this
    // body, so any failure on screen comes from the read under test.
    QByteArray besidesRows = QByteArray();
};

// Gives the row count as text so that a list and a figure such as "₹1,500" can be compared in the
// same way. A list that is absent or not visible reads "hidden", which never equals a count;
// isVisible() is also false while a parent is hidden, so the view must be on screen first.
QString rowsOf(QWidget *view, const char *listName)
{
    // findChild() searches all descendants, so the list may sit at any depth in the view.
    auto *list = view->findChild<QAbstractItemView *>(QLatin1String(listName));
    return list && list->isVisible() ? QString::number(list->model()->rowCount()) : QStringLiteral("hidden");
}

// Builds a successful answer around ready-made JSON rows. With the key "patients", three rows and
// withTotal set it gives {"success":true,"patients":[…,…,…],"total_count":3}; without withTotal
// the last field is left out.
QByteArray listAnswer(const char *key, const QList<QByteArray> &rows, bool withTotal = false)
{
    // The rows go in as they are, joined by commas, so each must already be a complete JSON
    // object. An empty list gives "[]".
    QByteArray out = "{\"success\":true,\"" + QByteArray(key) + "\":[" + rows.join(',') + "]";
    if (withTotal)
        out += ",\"total_count\":" + QByteArray::number(rows.size());
    // The closing brace comes last so that the optional total still lands inside the object.
    return out + "}";
}

// Finds the scene for a name by trying the cases in turn. The home has no test of its own and
// stands last, so it is the answer for every name not matched above it; a new scene needs its case
// before that return.
Scene scene(const QString &name)
{
    // Only the seven fields without a default are given here. The bar is then "retryBar", and the
    // empty unreadable text means that an answer it cannot read is reported with the fallback,
    // "Failed to load doctors".
    if (name == QLatin1String("doctors"))
        return { "GET", QStringLiteral("/doctors.php"),
            listAnswer("doctors",
                { R"({"doctor_id":1,"doctor_name":"Asha Rao"})", R"({"doctor_id":2,"doctor_name":"Imran Khan"})",
                    R"({"doctor_id":3,"doctor_name":"Meera Iyer"})" }),
            [](QWidget *p) { return new DoctorsSection(nullptr, p); }, "refreshButton",
            [](QWidget *v) { return rowsOf(v, "doctorList"); }, QStringLiteral("Failed to load doctors") };
    // This answer carries a total that agrees with its three rows. The first load test sends the
    // opposite, a total of 30 with no rows, and expects that to count as a failure.
    if (name == QLatin1String("patients"))
        return { "POST", QStringLiteral("/patients_list.php"),
            listAnswer("patients",
                { R"({"patient_id":1,"patient_name":"Ravi","mobile_number":"9000000001"})",
                    R"({"patient_id":2,"patient_name":"Sita","mobile_number":"9000000002"})",
                    R"({"patient_id":3,"patient_name":"Arun","mobile_number":"9000000003"})" },
                true),
            [](QWidget *p) { return new PatientsSection(p); }, "refreshButton",
            [](QWidget *v) { return rowsOf(v, "patientList"); }, QStringLiteral("Failed to load patients") };
    // The rows mix pending and confirmed bookings, and all three are expected in the list. The
    // section also polls the same path with limit=20; answerTheRest() answers that poll and
    // asked() leaves it out of the count.
    if (name == QLatin1String("bookings"))
        return { "GET", QStringLiteral("/bookings.php"),
            listAnswer("bookings",
                { R"({"booking_id":1,"status":"pending","doctor_id":4,"patient_name":"Ravi"})",
                    R"({"booking_id":2,"status":"confirmed","doctor_id":4,"patient_name":"Sita"})",
                    R"({"booking_id":3,"status":"pending","doctor_id":4,"patient_name":"Arun"})" },
                true),
            [](QWidget *p) { return new BookingsSection(nullptr, p); }, "refreshBookings",
            [](QWidget *v) { return rowsOf(v, "bookingList"); }, QStringLiteral("Failed to load bookings") };
    if (name == QLatin1String("slots")) {
        // The date comes from the platform's clock, not the system's, so the slots fall on the day
        // that the app under test takes for today.
        const QString today = Platform::clock().now().date().toString(Qt::ISODate);
        QList<QByteArray> slotList;
        // The id also serves as the second digit of the hour: slot 1 runs from 11:00:00 to
        // 11:15:00 and slot 3 from 13:00:00 to 13:15:00. This works for one digit only, as an id
        // of 10 would give "110:00:00".
        for (int id = 1; id <= 3; ++id)
            slotList.append(QStringLiteral(R"({"slot_id":%1,"slot_date":"%2","start_time":"1%1:00:00",)"
                                           R"("end_time":"1%1:15:00","is_booked":0})")
                                .arg(id)
                                .arg(today)
                                .toUtf8());
        // The total is 3 as well, so that the good answer does not contradict itself.
        return { "POST", QStringLiteral("/slots.php"), listAnswer("slots", slotList, true),
            [](QWidget *p) {
                // The panel takes its doctor in the constructor, so the opener makes one with just
                // an id and a name instead of loading it from the backend.
                DoctorModel doctor;
                doctor.doctorId = 4;
                doctor.doctorName = QStringLiteral("Asha Rao");
                return new DoctorDetailPanel(doctor, p);
            },
            "currentRefreshButton",
            [](QWidget *v) {
                // Visibility is read from the board and the number from the panel. Slots that the
                // panel still holds while the board is hidden therefore read "hidden", not "3".
                auto *board = v->findChild<QWidget *>(QStringLiteral("currentBoard"));
                // The cast holds because this function is only given the widget that the same
                // scene's opener made.
                const auto *panel = static_cast<DoctorDetailPanel *>(v);
                return board && board->isVisible() ? QString::number(panel->currentSlots().size())
                                                   : QStringLiteral("hidden");
            },
            QStringLiteral("Failed to load slots"), "currentRetryBar" };
    }
    // The one scene with words of its own for an unreadable answer: an empty body must read
    // "Invalid response from server", while a refusal without a reason must read "Failed to load
    // stock". The bar's name is the default, but has to be written out because the unreadable text
    // follows it by position.
    if (name == QLatin1String("stock"))
        return { "GET", QStringLiteral("/bulk_inventory.php"),
            listAnswer("items",
                { R"({"stock_id":1,"item_name":"Dolo 650","current_quantity":30,"units_per_pack":10})",
                    R"({"stock_id":2,"item_name":"Crocin","current_quantity":12,"units_per_pack":15})",
                    R"({"stock_id":3,"item_name":"Azee 500","current_quantity":6,"units_per_pack":3})" }),
            [](QWidget *p) { return new StockPanel(p); }, "stockRefresh",
            [](QWidget *v) {
                // The table is looked up by type alone, so this relies on the first QTableView
                // found in the panel being the stock list.
                auto *table = v->findChild<QTableView *>();
                return table && table->isVisible() ? QString::number(table->model()->rowCount())
                                                   : QStringLiteral("hidden");
            },
            QStringLiteral("Failed to load stock"), "retryBar", QStringLiteral("Invalid response from server") };
    // Shared by both home scenes. The day's, week's and month's revenue are 1500, 12345 and
    // 154321, all different, so a tile that showed the wrong period could not pass for "₹1,500".
    const QByteArray overview
        = R"({"success":true,"pharmacy_name":"Sunrise","bookings":{"today":5,"tomorrow":3,"pending":2,"confirmed":1,)"
          R"("completed":2,"week_count":14,"revenue_today":1500,"revenue_week":12345,"revenue_month":154321,)"
          R"("patients_count":40,"doctors_count":3}})";
    // The home's second read, its doctors and their bookings: its failure is the home's too.
    if (name == QLatin1String("home's doctors"))
        return { "GET", QStringLiteral("/doctor_bookings_summary.php"),
            R"({"success":true,"doctors":[{"doctor_id":1,"doctor_name":"Asha Rao","today_bookings":2}]})",
            [](QWidget *p) { return new DashboardHome(DashboardHome::Navigate {}, p); }, "refreshDashboard",
            [](QWidget *v) {
                // This reads a figure of the overview, not the doctors that the scene is about:
                // when the doctors fail, the figure from the other read has to stand. The value
                // label is searched for inside the tile, so a label of the same name in another
                // tile is not taken by mistake.
                auto *tile = v->findChild<QWidget *>(QStringLiteral("tileCollection"));
                auto *value = tile ? tile->findChild<QLabel *>(QStringLiteral("tileValue")) : nullptr;
                return value && value->isVisible() ? value->text() : QStringLiteral("hidden");
            },
            QStringLiteral("Failed to load dashboard"), "homeRetryBar", QString(),
            QStringLiteral("/dashboard_overview.php"), overview };
    // The home: its figure is the day's collection.
    return { "GET", QStringLiteral("/dashboard_overview.php"), overview,
        [](QWidget *p) { return new DashboardHome(DashboardHome::Navigate {}, p); }, "refreshDashboard",
        [](QWidget *v) {
            // revenue_today is 1500 in the answer and "₹1,500" on the tile, so the comparison
            // covers the formatting as well as the number.
            auto *tile = v->findChild<QWidget *>(QStringLiteral("tileCollection"));
            auto *value = tile ? tile->findChild<QLabel *>(QStringLiteral("tileValue")) : nullptr;
            return value && value->isVisible() ? value->text() : QStringLiteral("hidden");
        },
        QStringLiteral("Failed to load dashboard"), "homeRetryBar" };
}

/// The visible texts that would tell the clerk there is nothing yet ("No doctors yet", "No stock found").
QStringList emptinessShown(QWidget *view)
{
    // Collects the texts themselves, not a yes or no, and the tests compare the result with an
    // empty list.
    QStringList out;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        // The home's quick booking says which doctors have bookings, not whether the figures read.
        const QString text = label->text();
        // The space after "No" is part of the match: "No stock found" counts, a label such as
        // "Notes" does not. "Showing 0" also catches longer forms such as "Showing 0 of 30".
        // Hidden labels are passed over, since a view may keep its empty text ready without
        // showing it.
        if (label->isVisible() && (text.startsWith(QLatin1String("No ")) || text.startsWith(QLatin1String("Showing 0")))
            && label->objectName() != QLatin1String("quickBookingEmpty"))
            out.append(label->text());
    }
    return out;
}

/// The requests a view makes beside the one under test, answered as a quiet backend does.
void answerTheRest(FakeBackend &backend)
{
    // init() calls this before the test body runs, so a test about the doctors can put its own
    // answer in place with a later on() for the same path. These lists are empty but successful,
    // so they raise no failure of their own.
    backend.on("GET", QStringLiteral("/doctors.php"), Reply::json(QByteArray(R"({"success":true,"doctors":[]})")));
    backend.on("GET", QStringLiteral("/doctor_bookings_summary.php"),
        Reply::json(QByteArray(R"({"success":true,"doctors":[]})")));
    // The bookings' poll for new pending ones (20 at a time) and the expired slots are not under test.
    backend.respond("GET", QStringLiteral("/bookings.php"), [](const FakeBackend::Request &r) -> std::optional<Reply> {
        // The poll and the list use the same method and path and differ only in the limit, so the
        // query is the one thing to tell them apart by.
        if (r.query(QStringLiteral("limit")) == QLatin1String("20"))
            return Reply::json(QByteArray(R"({"success":true,"bookings":[],"total_count":0})"));
        // No reply here leaves every other bookings request to the answers that the test itself
        // sets.
        return std::nullopt;
    });
    backend.respond("POST", QStringLiteral("/slots.php"), [](const FakeBackend::Request &r) -> std::optional<Reply> {
        // The mere presence of the key decides, whatever its value. asked() picks out the same
        // requests by the text "expired" in the body, so the two conditions have to change
        // together.
        if (r.json().contains(QStringLiteral("expired")))
            return Reply::json(QByteArray(R"({"success":true,"slots":[],"total_count":0})"));
        return std::nullopt;
    });
}

/// The other lists, each read by a panel of its own.
struct OtherList {
    // Filled by position in otherLists(), like Scene, but with no defaults: every entry gives all
    // seven fields.
    QByteArray method;
    QString path;
    // As with Scene, the window passed in owns the panel.
    std::function<QWidget *(QWidget *)> open;
    // The object name of the label that carries the failure. These panels show a label and a
    // separate "retryButton", not the RetryBar that the scenes look for.
    QString errorLabel;
    // One of the two texts accepted for an empty body or a bare array; the other is "Invalid
    // response from server".
    QString fallback;
    // What the backend sends after Retry. It must hold exactly one row, because the test waits for
    // rowsOf() to give "1".
    QByteArray rows;
    const char *listName;
};

// The keys are the names used in the _data function and in everyReadTheCodeSends_isWalked(), so
// all three have to be spelt alike. value() on an unknown key gives an entry whose opener is empty
// and cannot be called.
QHash<QString, OtherList> otherLists()
{
    // The key that holds the rows differs from one answer to the next: invoices, distributors,
    // bills and returns. The sales answer also carries a summary that agrees with its single bill
    // of 100.
    return QHash<QString, OtherList> {
        { QStringLiteral("sales history"),
            { "POST", QStringLiteral("/sales.php"), [](QWidget *p) { return new SaleHistoryPanel(p); },
                QStringLiteral("historyError"), QStringLiteral("Failed to load sales"),
                R"({"success":true,"invoices":[{"invoice_id":1,"invoice_no":"INV-1","grand_total":100}],)"
                R"("summary":{"bills":1,"revenue":100}})",
                "billTable" } },
        { QStringLiteral("distributors"),
            { "POST", QStringLiteral("/distributors.php"), [](QWidget *p) { return new DistributorsPanel(p); },
                QStringLiteral("distributorsError"), QStringLiteral("Failed to load distributors"),
                R"({"success":true,"distributors":[{"distributor_id":1,"name":"Medline"}]})", "distributorList" } },
        { QStringLiteral("purchase bills"),
            { "GET", QStringLiteral("/bulk_inventory.php"), [](QWidget *p) { return new PurchaseBillsPanel(p); },
                QStringLiteral("billsError"), QStringLiteral("Failed to load purchase bills"),
                R"({"success":true,"bills":[{"invoice_no":"B-1","merchant_name":"Medline","items":2}]})",
                "billList" } },
        { QStringLiteral("purchase returns"),
            { "POST", QStringLiteral("/purchase_returns.php"), [](QWidget *p) { return new ReturnsPanel(p); },
                QStringLiteral("returnsError"), QStringLiteral("Failed to load returns"),
                R"({"success":true,"returns":[{"return_id":1,"item_name":"Dolo 650","qty":2}]})", "returnList" } },
    };
}

/// The reads of the dialogs and of their searches.
struct DialogRead {
    // Filled by position in dialogReads(). The functions all take the open dialog, so one test
    // body can drive dialogs that report a failure in quite different ways.
    QByteArray method;
    QString path;
    // The answer after Retry, chosen so that shown gives exactly 1: one row, one entry in a box,
    // or simply a visible list.
    QByteArray rows;
    // The dialog is a child of the test's window. The test deletes it at its end, and if a check
    // fails earlier the window takes it along in cleanup().
    std::function<QDialog *(QWidget *)> open;
    /// What the clerk does to start the read, when opening does not.
    std::function<void(QDialog *)> start;
    /// The failure's words shown, or none while nothing says it.
    std::function<std::optional<QString>(QDialog *)> failure;
    // Looks the button up when called and may give null, so the test checks the result before
    // clicking.
    std::function<QPushButton *(QDialog *)> retry;
    /// What the dialog shows of the rows once read.
    std::function<int(QDialog *)> shown;
};

// Builds the table from small factories: the outer lambda takes object names, the inner one is run
// later against the open dialog. The inner ones keep the bare char pointers, so the names must be
// literals or otherwise outlive the returned table.
QHash<QString, DialogRead> dialogReads()
{
    // Gives no value while the bar is absent or hidden, which lets the test poll until the failure
    // shows. A visible bar with no text still gives a value, and the test then rejects it as
    // blank.
    auto barText = [](const char *name) {
        return [name](QDialog *d) -> std::optional<QString> {
            auto *bar = d->findChild<RetryBar *>(QLatin1String(name));
            return bar && bar->isVisible() ? std::optional<QString>(bar->message()) : std::nullopt;
        };
    };
    // The button is searched for inside the named bar because a dialog can have several: the bulk
    // move has one for its doctors and one for its rows, each with a button called
    // "retryBarButton".
    auto barRetry = [](const char *name) {
        return [name](QDialog *d) {
            auto *bar = d->findChild<RetryBar *>(QLatin1String(name));
            return bar ? bar->findChild<QPushButton *>(QStringLiteral("retryBarButton")) : nullptr;
        };
    };
    // A hidden box gives -1 and a visible empty one 0. The test wants -1 while the failure stands,
    // so an empty box left on screen does not pass.
    auto boxCount = [](const char *name) {
        return [name](QDialog *d) {
            auto *box = d->findChild<QComboBox *>(QLatin1String(name));
            return box && box->isVisible() ? box->count() : -1;
        };
    };
    // One doctor, for the two dialogs that offer doctors in a box. The test expects a count of 1
    // after Retry, so the doctor must be the only entry, with no placeholder item beside it.
    const QByteArray doctor = R"({"success":true,"doctors":[{"doctor_id":4,"doctor_name":"Asha Rao"}]})";
    // Twenty days ahead of the platform's clock, so that the batch is still to expire and belongs
    // among the near-expiry rows whenever the test runs.
    const QString soon = Platform::clock().now().date().addDays(20).toString(Qt::ISODate);
    // The last argument says what starts the search: the patient search begins on typing alone,
    // while the stock search waits for Return.
    auto typeInto = [](const char *field, const char *text, bool enter) {
        return [field, text, enter](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(QLatin1String(field));
            // QVERIFY leaves by a plain return, so it ends this lambda and not the test. The
            // failure is recorded and the test body goes on to its next check; it is also why the
            // lambda returns nothing.
            QVERIFY(edit);
            edit->setFocus();
            QTest::keyClicks(edit, QLatin1String(text));
            if (enter)
                QTest::keyClick(edit, Qt::Key_Return);
        };
    };
    // Follows the same convention as boxCount: -1 for a list that is not shown, so that 0 can only
    // mean an empty list on screen.
    auto rowsIn = [](const char *name) {
        return [name](QDialog *d) {
            auto *list = d->findChild<QAbstractItemView *>(QLatin1String(name));
            return list && list->isVisible() ? list->model()->rowCount() : -1;
        };
    };
    const QByteArray batchRows = R"({"success":true,"items":[{"stock_id":1,"item_name":"Dolo 650",)"
                                 R"("current_quantity":30,"units_per_pack":10}]})";
    // For the two distributor dialogs only visibility is asked. The ledger's good answer has no
    // purchases and no payments, so there is no row to count; 1 and -1 keep to the convention of
    // the counting functions.
    auto shownIf = [](const char *name) {
        return [name](QDialog *d) {
            auto *w = d->findChild<QWidget *>(QLatin1String(name));
            return w && w->isVisible() ? 1 : -1;
        };
    };
    // Run when a dialog is opened, not when the table is built. The star takes the model out of
    // fromJson()'s result, so the JSON here has to remain something the model accepts.
    const auto acme = [] {
        return *DistributorModel::fromJson(
            QJsonDocument::fromJson(R"({"distributor_id":4,"name":"Acme Pharma"})").object());
    };
    // The distributor dialogs put the failure in a plain label. As in barText(), no value means
    // that nothing is said yet.
    auto labelText = [](QDialog *d) -> std::optional<QString> {
        auto *label = d->findChild<QLabel *>(QStringLiteral("loadError"));
        return label && label->isVisible() ? std::optional<QString>(label->text()) : std::nullopt;
    };
    auto pageRetry = [](QDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("retryButton")); };
    // Each entry gives, in order: method, path, rows, open, start, failure, retry, shown. A
    // nullptr for start means that opening the dialog already sends the read.
    return QHash<QString, DialogRead> {
        { QStringLiteral("distributor's purchases"),
            { "POST", QStringLiteral("/distributors.php"),
                R"({"success":true,"bills":[{"invoice_no":"INV-1","total":101,"items":[]}]})",
                [acme](QWidget *p) { return new DistributorPurchasesDialog(acme(), p); }, nullptr, labelText, pageRetry,
                shownIf("billLines") } },
        { QStringLiteral("distributor's ledger"),
            { "POST", QStringLiteral("/distributors.php"), R"({"success":true,"purchases":[],"payments":[]})",
                [acme](QWidget *p) { return new DistributorLedgerDialog(acme(), p); }, nullptr, labelText, pageRetry,
                shownIf("ledgerLines") } },
        { QStringLiteral("booking form's patient search"),
            { "POST", QStringLiteral("/patients_list.php"),
                R"({"success":true,"total_count":1,"patients":[{"patient_id":7,"patient_name":"Ravi",)"
                R"("mobile_number":"9876500021"}]})",
                [](QWidget *p) { return new BookingFormDialog(BookingFormPresets {}, p); },
                typeInto("patientMobile", "98765", false), barText("patientSearchFailure"),
                barRetry("patientSearchFailure"), rowsIn("patientResults") } },
        { QStringLiteral("batch search of the stock tools"),
            { "GET", QStringLiteral("/bulk_inventory.php"), batchRows,
                [](QWidget *p) { return new StockMergeDialog(p); }, typeInto("searchField", "dolo", true),
                barText("batchSearchFailure"), barRetry("batchSearchFailure"), rowsIn("mergeList") } },
        { QStringLiteral("sticker reprint's bill search"),
            { "GET", QStringLiteral("/bulk_inventory.php"),
                R"({"success":true,"bills":[{"invoice_no":"B-1","merchant_name":"Medline","items":2}]})",
                [](QWidget *p) { return new BarcodeReprintDialog(p); },
                [](QDialog *d) {
                    // The chip comes before the typing because the entry is about purchase bills,
                    // which are read from /bulk_inventory.php; the search has to be on that side
                    // when the text arrives.
                    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("purchaseChip")), Qt::LeftButton);
                    auto *edit = d->findChild<QLineEdit *>(QStringLiteral("billField"));
                    QVERIFY(edit);
                    // No Return follows the text: typing the bill number is what starts this
                    // search.
                    edit->setFocus();
                    QTest::keyClicks(edit, QStringLiteral("B-1"));
                },
                barText("billSearchFailure"), barRetry("billSearchFailure"), rowsIn("billList") } },
        { QStringLiteral("expiry dashboard"),
            { "GET", QStringLiteral("/bulk_inventory.php"),
                QStringLiteral(R"({"success":true,"items":[{"stock_id":1,"item_name":"Dolo 650",)"
                               R"("current_quantity":30,"units_per_pack":10,"expiry_date":"%1"}]})")
                    .arg(soon)
                    .toUtf8(),
                [](QWidget *p) { return new ExpiryDashboardDialog(p); }, nullptr,
                [](QDialog *d) -> std::optional<QString> {
                    // The error label decides whether there is a failure at all; the cards are
                    // looked at only once it is visible.
                    auto *label = d->findChild<QLabel *>(QStringLiteral("expiryError"));
                    if (!label || !label->isVisible())
                        return std::nullopt;
                    // No figure may read as a count of what failed to read.
                    for (const char *card : { "cardBatches", "cardTotalQty", "cardValueAtRisk" }) {
                        // A dash is the only text allowed on a card while the read has failed. A
                        // card showing 0 makes this return "a figure reads 0", and the test
                        // rejects any text that starts with "a figure" and prints it, so that
                        // wording and the test's check belong together.
                        if (d->findChild<QLabel *>(QLatin1String(card))->text() != QStringLiteral("—"))
                            return QStringLiteral("a figure reads ")
                                + d->findChild<QLabel *>(QLatin1String(card))->text();
                    }
                    return label->text();
                },
                [](QDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("retryButton")); },
                [](QDialog *d) {
                    // Found by type alone, as in the stock scene, with -1 for a table that is not
                    // shown.
                    auto *table = d->findChild<QTableView *>();
                    return table && table->isVisible() ? table->model()->rowCount() : -1;
                } } },
        { QStringLiteral("bulk move's appointments"),
            { "GET", QStringLiteral("/bulk_update_date.php"),
                R"({"success":true,"appointments":[{"booking_id":3,"patient_name":"Ravi","status":"pending"}]})",
                [](QWidget *p) { return new BulkEditDialog(p); },
                [](QDialog *d) {
                    // Valid because this entry's opener makes a BulkEditDialog; the dialog's own
                    // methods are needed below.
                    auto *bulk = static_cast<BulkEditDialog *>(d);
                    // init() answers /doctors.php with an empty list, so the box has no doctor to
                    // pick and the choice is made through the dialog's method.
                    bulk->chooseDoctor(4);
                    bulk->setFromDate(Platform::clock().now().date());
                    auto *get = d->findChild<QPushButton *>(QStringLiteral("bulkGet"));
                    // Checked before the click because a disabled button ignores it. No request
                    // would go out, and the test would only notice later, when its wait for the
                    // failure ran out.
                    QVERIFY(get && get->isEnabled());
                    QTest::mouseClick(get, Qt::LeftButton);
                },
                barText("bulkRowsFailure"), barRetry("bulkRowsFailure"), rowsIn("bulkRows") } },
        { QStringLiteral("bulk move's doctors"),
            { "GET", QStringLiteral("/doctors.php"), doctor, [](QWidget *p) { return new BulkEditDialog(p); }, nullptr,
                barText("bulkDoctorFailure"), barRetry("bulkDoctorFailure"), boxCount("bulkDoctor") } },
        { QStringLiteral("booking form's doctors"),
            { "GET", QStringLiteral("/doctors.php"), doctor,
                [](QWidget *p) { return new BookingFormDialog(BookingFormPresets {}, p); }, nullptr,
                barText("formDoctorFailure"), barRetry("formDoctorFailure"), boxCount("formDoctor") } },
    };
}

} // namespace

/// A refused or unreadable reload of a list or of the home's figures: the
/// rows shown stay, its message and Retry show above them, Retry asks again.
class TestRefusedReads : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Made anew for each data row, so neither set answers nor the log of requests carry over from
    // one row to the next.
    std::unique_ptr<FakeBackend> backend;
    // Also registered as the global AppContext instance by a plain pointer; this member is the
    // owner.
    std::unique_ptr<AppContext> context;
    // The parent of every view and dialog that a test opens, so resetting it destroys them as
    // well.
    std::unique_ptr<QWidget> window;

    // Counts the requests for the scene's own read. The bookings poll and the expired slots share
    // path and method with a list under test and come at times of their own, so counting them
    // would make the expected 2 and 3 unreliable.
    int asked(const Scene &s) const
    {
        int n = 0;
        for (const FakeBackend::Request &r : backend->requestsTo(s.path))
            if (r.method == s.method && !r.rawQuery.contains("limit=20") && !r.body.contains("\"expired\""))
                ++n;
        return n;
    }

private slots:
    // Qt Test calls this before every data row, not once per function, so each row starts with a
    // new backend and a new session.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is a single instance that outlives the row, so it must be pointed at the new
        // backend before anything can send a request.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        registerSubsystems(*context);
        // Has to come after the subsystems are registered and before the first view is made, so
        // that a view looking for the global context finds a complete one.
        AppContext::setInstance(context.get());
        // If the session cannot be restored, Qt Test does not run the test body for this row, so
        // no view is tried without a login.
        QVERIFY(restoreSession(*env, *context, StoredSession { 12 }));
        answerTheRest(*backend);
        window = std::make_unique<QWidget>();
        // The tests give each view this size themselves, as the window has no layout to do it.
        window->resize(1280, 800);
    }
    // Takes things down in the reverse of the order in which init() made them.
    void cleanup()
    {
        // The views go first, while the context and the backend they were working with still
        // exist.
        window.reset();
        // The global pointer is cleared before its object is destroyed, so it never points at a
        // dead context.
        AppContext::setInstance(nullptr);
        context.reset();
        backend.reset();
        env.reset();
    }

    // Gives 49 rows: four answers for each of six views, six answers without their content, seven
    // with a negative figure, and two silent ones for each view. The message column can hold a
    // placeholder, which the test body replaces with the view's own words.
    void refusedReload_keepsTheRows_showsTheMessageAndRetry_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message"); // empty: the view's own words; "unreadable": its words for that
        // The second message has text, but nothing a clerk could see: a direction mark, a bell and
        // a line break. It must be treated like no message at all. The raw string leaves the
        // escapes for the JSON parser to decode.
        const QList<std::pair<const char *, const char *>> answers {
            { "refused", R"({"success":false,"message":"Session expired, log in again"})" },
            { "refused, a message of control and direction marks", R"({"success":false,"message":"\u202e\u0007\n"})" },
            { "refused without a message", R"({"success":false})" },
        };
        for (const char *view : { "doctors", "patients", "bookings", "slots", "stock", "home" }) {
            // The expected text is worked out from the body: the one that mentions "Session" must
            // appear word for word, the other two leave the column empty and so stand for the
            // view's fallback.
            for (const auto &[kind, body] : answers)
                QTest::addRow("%s: %s", view, kind)
                    << QString::fromLatin1(view) << 200 << QByteArray(body)
                    << (QByteArray(body).contains("Session") ? QStringLiteral("Session expired, log in again")
                                                             : QString());
            // An error status does not override the message: the server's own sentence has to
            // appear even though the answer came with 503.
            QTest::addRow("%s: server error", view)
                << QString::fromLatin1(view) << 503 << QByteArray(R"({"success":false,"message":"Down for upkeep"})")
                << QStringLiteral("Down for upkeep");
        }
        // Valid JSON with status 200, but neither a success flag nor a list. It must not be taken
        // for an empty list, which would wipe the rows on screen.
        for (const char *view : { "doctors", "patients", "bookings", "slots", "stock" })
            QTest::addRow("%s: an answer without its list", view) << QString::fromLatin1(
                view) << 200 << QByteArray(R"({"message":"ok"})") << QStringLiteral("unreadable");
        QTest::addRow("home: an answer without its figures")
            << QStringLiteral("home") << 200 << QByteArray(R"({"pharmacy_name":"Sunrise"})")
            << QStringLiteral("unreadable");
        // Figures that cannot be below 0.
        const QList<std::tuple<const char *, const char *, const char *>> negatives {
            { "doctors", "a fee below 0", R"({"success":true,"doctors":[{"doctor_id":1,"consultation_fee":-300}]})" },
            { "bookings", "a fee below 0",
                R"({"success":true,"total_count":1,"bookings":[{"booking_id":1,"consultation_fee":-700}]})" },
            { "bookings", "a paid amount below 0",
                R"({"success":true,"total_count":1,"bookings":[{"booking_id":1,"paid_amount":-250}]})" },
            { "slots", "a total below 0", R"({"success":true,"slots":[],"total_count":-4})" },
            { "patients", "a total below 0", R"({"success":true,"patients":[],"total_count":-4})" },
            { "stock", "a price below 0",
                R"({"success":true,"items":[{"stock_id":1,"item_name":"Dolo","sales_price":-55}]})" },
            { "home", "a week count below 0",
                R"({"success":true,"pharmacy_name":"Sunrise","bookings":{"week_count":-4}})" },
        };
        // All of these say success, and some hold only one bad value. The whole answer is expected
        // to be turned down, so the three rows or the figure shown before stay.
        for (const auto &[view, kind, body] : negatives)
            QTest::addRow("%s: %s", view, kind)
                << QString::fromLatin1(view) << 200 << QByteArray(body) << QStringLiteral("unreadable");
        // The client fills these in itself: they hold no list and no figure.
        for (const char *view : { "doctors", "patients", "bookings", "slots", "stock", "home" }) {
            // A status of 200 with no body at all: the status alone must not pass for success.
            QTest::addRow("%s: an empty 200", view)
                << QString::fromLatin1(view) << 200 << QByteArray() << QStringLiteral("unreadable");
            QTest::addRow("%s: a bare array", view)
                << QString::fromLatin1(view) << 200 << QByteArray("[]") << QStringLiteral("unreadable");
        }
    }
    // Goes through three loads: a good one, a failed reload and a good Retry. The failed one must
    // change nothing but the bar.
    void refusedReload_keepsTheRows_showsTheMessageAndRetry()
    {
        QFETCH(QString, view);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        const Scene s = scene(view);
        // The order of these two steps matters, as the first may leave the message empty for the
        // second to fill. For stock "unreadable" becomes "Invalid response from server"; for
        // doctors it becomes empty and then "Failed to load doctors".
        if (message == QLatin1String("unreadable"))
            message = s.unreadable;
        if (message.isEmpty())
            message = s.fallback;
        // Set up before the view is opened: the first load takes the first queued reply, the
        // reload the second, and the standing answer is left for Retry.
        backend->queue(s.method, s.path, Reply::json(s.rows));
        backend->queue(s.method, s.path, Reply::json(answer, status));
        backend->on(s.method, s.path, Reply::json(s.rows));

        // Made after the answers are in place, since a view may send its first request as soon as
        // it exists.
        QWidget *shown = s.open(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        shown->resize(window->size());
        shown->show();
        // The home is judged by its figure, every other view by its three rows.
        const QString expected = view == QLatin1String("home") ? QStringLiteral("₹1,500") : QStringLiteral("3");
        // The answer arrives through the event loop, so this polls until it is shown or the time
        // runs out. It must hold before the reload, or the test could not tell kept rows from rows
        // never loaded.
        QTRY_COMPARE(s.shown(shown), expected);
        auto *bar = shown->findChild<RetryBar *>(QLatin1String(s.barName));
        QVERIFY(bar);
        // Hidden after a good load, so a bar seen later can only come from the reload.
        QVERIFY(!bar->isVisible());

        // The reload, as the clerk asks it.
        QTest::mouseClick(shown->findChild<QToolButton *>(QLatin1String(s.reloadButton)), Qt::LeftButton);
        // The backend knows of the request before the view has its answer, so the bar needs a wait
        // of its own below. The count also shows that one click sent one request.
        QTRY_COMPARE(asked(s), 2);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), message);
        // Compared at once, without waiting: with the bar up, the old rows must already be there,
        // not come back later.
        QCOMPARE(s.shown(shown), expected);
        QCOMPARE(emptinessShown(shown), QStringList());

        // Retry asks once more; its answer clears the message.
        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("retryBarButton")), Qt::LeftButton);
        // Exactly three, so Retry sends the view's own read once and not twice.
        QTRY_COMPARE(asked(s), 3);
        QTRY_COMPARE(s.shown(shown), expected);
        QVERIFY(!bar->isVisible());
    }

    // Nothing shown yet: the failure takes the list's place, never "nothing yet".
    void refusedFirstLoad_showsTheFailure_notEmptiness_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("errorLabel");
        QTest::addColumn<QByteArray>("answer");
        // The message holds only a direction mark and a null character, written as JSON escapes,
        // so there is nothing readable in it and the view's fallback is expected.
        const QByteArray blank(R"({"success":false,"message":"\u2066\u0000"})");
        QTest::newRow("doctors") << "doctors"
                                 << "doctorsError" << blank;
        QTest::newRow("patients") << "patients"
                                  << "errorText" << blank;
        // Success with an empty list, but a total of 30: the two contradict each other, so "none
        // yet" would be untrue and the view must report a failure instead.
        QTest::newRow("patients: a total of 30 and none carried")
            << "patients"
            << "errorText" << QByteArray(R"({"success":true,"patients":[],"total_count":30})");
        QTest::newRow("bookings") << "bookings"
                                  << "bookingsError" << blank;
        // The same contradiction for the bookings, the other view here whose good answer carries a
        // total.
        QTest::newRow("bookings: a total of 30 and none carried")
            << "bookings"
            << "bookingsError" << QByteArray(R"({"success":true,"bookings":[],"total_count":30})");
        QTest::newRow("stock") << "stock"
                               << "stockError" << blank;
        QTest::newRow("home") << "home"
                              << "homeError" << blank;
        // This failure concerns only the second of the home's two reads, so it appears in the
        // bar's message and not in the label that stands in for the whole page.
        QTest::newRow("home's doctors") << "home's doctors"
                                        << "retryBarMessage" << blank;
        for (const char *view : { "doctors", "patients", "bookings", "stock", "home", "home's doctors" }) {
            // Most labels are named after the view, "stock" giving "stockError". The patients and
            // the home's doctors do not follow that pattern and are named outright.
            const QString label = QString::fromLatin1(view) == QLatin1String("patients") ? QStringLiteral("errorText")
                : QString::fromLatin1(view) == QLatin1String("home's doctors")
                // The figures read: they show, the doctors' failure in the bar above them.
                ? QStringLiteral("retryBarMessage")
                : QString::fromLatin1(view) + QStringLiteral("Error");
            QTest::addRow("%s: an empty 200", view) << QString::fromLatin1(view) << label << QByteArray();
            QTest::addRow("%s: a bare array", view) << QString::fromLatin1(view) << label << QByteArray("[]");
            QTest::addRow("%s: refused without a message", view)
                << QString::fromLatin1(view) << label << QByteArray(R"({"success":false})");
            // The page is an HTML body; the test recognises it by its text and adds the status and
            // the content type itself.
            QTest::addRow("%s: a 500 page", view) << QString::fromLatin1(view) << label << k500Page;
        }
    }
    // With no rows to fall back on, the view must show its failure label, and nothing in it may
    // read as a count of none.
    void refusedFirstLoad_showsTheFailure_notEmptiness()
    {
        QFETCH(QString, view);
        QFETCH(QString, errorLabel);
        QFETCH(QByteArray, answer);
        const Scene s = scene(view);
        // For the home's doctors this makes the overview succeed, so that one read fails alone.
        // Other scenes have no second path and skip it.
        if (!s.besidesPath.isEmpty())
            backend->on("GET", s.besidesPath, Reply::json(s.besidesRows));
        // Comparing the body with k500Page saves the table two columns: status 500 and the HTML
        // content type both follow from it.
        const bool page = answer == k500Page;
        Reply reply = Reply::json(answer, page ? 500 : 200);
        if (page)
            reply.contentType = QByteArray("text/html");
        // A standing answer, not a queued one, so every repeat of the request fails in the same
        // way while the test is looking.
        backend->on(s.method, s.path, reply);
        QWidget *shown = s.open(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        shown->resize(window->size());
        shown->show();
        auto *label = shown->findChild<QLabel *>(errorLabel);
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        // An empty body or a bare array, which contain no refusal to quote. The answers with a
        // total of 30 start with a brace and so count as ordinary ones.
        const bool silent = answer.isEmpty() || answer.startsWith('[');
        // For a server error page only some visible text is required, not its exact words.
        // Otherwise the text is fixed: for stock a bare array gives "Invalid response from server"
        // and a refusal "Failed to load stock", while views without separate words use their
        // fallback for both.
        if (page)
            QVERIFY2(!label->text().trimmed().isEmpty(), "a 500 page shows its failure in words");
        else
            QCOMPARE(label->text(), silent && !s.unreadable.isEmpty() ? s.unreadable : s.fallback);
        if (!s.besidesPath.isEmpty()) {
            // Nothing of the failed read may read as none: the figures stand, no "No doctors added yet".
            QCOMPARE(s.shown(shown), QStringLiteral("₹1,500"));
            // Checked on its own because emptinessShown() leaves this label out. It must exist and
            // be hidden, so renaming it breaks the test instead of quietly passing.
            auto *none = shown->findChild<QLabel *>(QStringLiteral("quickBookingEmpty"));
            QVERIFY(none && !none->isVisible());
        }
        QCOMPARE(emptinessShown(shown), QStringList());
    }

    // The other lists, first loaded with an answer the client filled in
    // itself: the failure and its Retry, never "No sales found" and the like;
    // Retry asks again and shows what the backend then sends.
    void silentFirstLoad_ofEveryOtherList_showsTheFailureAndRetry_data()
    {
        // Four panels with four answers each, 16 rows. No label column is needed, as otherLists()
        // already names it.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QByteArray>("answer");
        for (const char *view : { "sales history", "distributors", "purchase bills", "purchase returns" }) {
            QTest::addRow("%s: an empty 200", view) << QString::fromLatin1(view) << QByteArray();
            QTest::addRow("%s: a bare array", view) << QString::fromLatin1(view) << QByteArray("[]");
            QTest::addRow("%s: refused without a message", view)
                << QString::fromLatin1(view) << QByteArray(R"({"success":false})");
            QTest::addRow("%s: a 500 page", view) << QString::fromLatin1(view) << k500Page;
        }
    }
    void silentFirstLoad_ofEveryOtherList_showsTheFailureAndRetry()
    {
        QFETCH(QString, view);
        QFETCH(QByteArray, answer);
        // Looked up by the row's name; the entry is a copy, so it stays valid after the temporary
        // table is gone.
        const OtherList l = otherLists().value(view);
        const bool page = answer == k500Page;
        Reply reply = Reply::json(answer, page ? 500 : 200);
        if (page)
            reply.contentType = QByteArray("text/html");
        // In place before the panel is opened, so that even its very first request fails.
        backend->on(l.method, l.path, reply);
        QWidget *shown = l.open(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        shown->resize(window->size());
        shown->show();
        auto *label = shown->findChild<QLabel *>(l.errorLabel);
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        // The silent answers say they cannot be read; a refusal or a 500 page says so in the service's words.
        if (answer.isEmpty() || answer.startsWith('['))
            QVERIFY2(label->text() == l.fallback || label->text() == QLatin1String("Invalid response from server"),
                qPrintable(label->text()));
        else
            QVERIFY2(!label->text().trimmed().isEmpty(), "the failure shows in words");
        QCOMPARE(emptinessShown(shown), QStringList());

        auto *retry = shown->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry && retry->isVisible());
        // Counted after the failure is on screen and just before the click. The panel may have
        // sent several requests to this path by then, so the number is taken, not assumed to be 1.
        const int before = int(backend->requestsTo(l.path).size());
        // Replaces the failing answer before the click; the other way round, Retry could still
        // meet the old one.
        backend->on(l.method, l.path, Reply::json(l.rows));
        QTest::mouseClick(retry, Qt::LeftButton);
        // Asks for more requests than before, not for exactly one more, so a further request by
        // the panel to the same path does no harm.
        QTRY_VERIFY(backend->requestsTo(l.path).size() > before);
        QTRY_COMPARE(rowsOf(shown, l.listName), QStringLiteral("1"));
        QVERIFY(!label->isVisible());
    }

    // The reads of the dialogs, failed on the first load: the failure in
    // words and Retry where the rows or the choices would be, never "No
    // near-expiry batches", a 0 figure or an empty box; Retry shows what the
    // backend then sends.
    void failedDialogRead_showsTheFailureAndRetry_data()
    {
        // Here the column is the complete reply with its status and content type, so the test body
        // need not recognise the error page by its text.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Reply>("reply");
        Reply page = Reply::json(
            QByteArray("<html><head><title>500 Internal Server Error</title></head><body></body></html>"), 500);
        page.contentType = QByteArray("text/html");
        // All nine entries of dialogReads(), with four answers each, make 36 rows. A dialog added
        // to that table is tried here only when its name is added to this list too.
        for (const char *dialog : { "expiry dashboard", "bulk move's doctors", "bulk move's appointments",
                 "booking form's doctors", "booking form's patient search", "batch search of the stock tools",
                 "sticker reprint's bill search", "distributor's purchases", "distributor's ledger" }) {
            const QString d = QString::fromLatin1(dialog);
            QTest::addRow("%s: an empty 200", dialog) << d << Reply::json(QByteArray());
            QTest::addRow("%s: a bare array", dialog) << d << Reply::json(QByteArray("[]"));
            QTest::addRow("%s: a 500 page", dialog) << d << page;
            QTest::addRow("%s: refused without a message", dialog)
                << d << Reply::json(QByteArray(R"({"success":false})"));
        }
    }
    void failedDialogRead_showsTheFailureAndRetry()
    {
        QFETCH(QString, dialog);
        QFETCH(Reply, reply);
        const DialogRead r = dialogReads().value(dialog);
        // Set before the dialog is opened, because the entries without a start function send their
        // read on opening.
        backend->on(r.method, r.path, reply);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QDialog *d = r.open(window.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Only the searches and the bulk move's appointments need the clerk to do something first.
        if (r.start)
            r.start(d);
        QTRY_VERIFY(r.failure(d).has_value());
        const QString said = *r.failure(d);
        // Rejects a blank message and also the expiry dashboard's own report of a card that shows
        // a figure instead of a dash; the text is printed if the check fails.
        QVERIFY2(!said.trimmed().isEmpty() && !said.startsWith(QLatin1String("a figure")), qPrintable(said));
        QCOMPARE(emptinessShown(d), QStringList());
        // The value -1 says that the list or box is hidden. A visible empty one would give 0 and
        // fail here.
        QCOMPARE(r.shown(d), -1);

        QPushButton *retry = r.retry(d);
        QVERIFY(retry && retry->isVisible());
        // Taken per path, so it can include requests of the dialog that have nothing to do with
        // the failed read; only the growth after the click matters.
        const qsizetype before = backend->requestsTo(r.path).size();
        backend->on(r.method, r.path, Reply::json(r.rows));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(backend->requestsTo(r.path).size() > before);
        // Each entry's good answer is made to give 1, whether that is a row, a doctor in the box
        // or a visible list.
        QTRY_COMPARE(r.shown(d), 1);
        QVERIFY(!r.failure(d).has_value());
        // Deleted here, which also takes it off the window's list of children, so cleanup() does
        // not delete it twice.
        delete d;
    }

    /// Every read the sources send (the walk of every write holds the
    /// sources to that list) is walked above by a view that reads it, or is
    /// named here with the reason it is not.
    void everyReadTheCodeSends_isWalked()
    {
        // scene() gives the home for any name it does not know, so a name is checked against this
        // list before scene() is asked.
        const QStringList scenes { "doctors", "patients", "bookings", "slots", "stock", "home", "home's doctors" };
        const QHash<QString, QStringList> walkedBy {
            { "/dashboard_overview.php", { "home" } },
            { "/doctor_bookings_summary.php", { "home's doctors" } },
            { "/doctors.php", { "doctors", "bulk move's doctors", "booking form's doctors" } },
            { "/bookings.php", { "bookings" } },
            { "/slots.php", { "slots" } },
            { "/patients_list.php", { "patients", "booking form's patient search" } },
            { "/bulk_inventory.php#stock_list", { "stock", "expiry dashboard", "batch search of the stock tools" } },
            { "/bulk_inventory.php#purchase_bills", { "purchase bills", "sticker reprint's bill search" } },
            { "/sales.php#list", { "sales history" } },
            { "/distributors.php#list", { "distributors" } },
            { "/distributors.php#purchases", { "distributor's purchases" } },
            { "/distributors.php#ledger", { "distributor's ledger" } },
            { "/purchase_returns.php#list", { "purchase returns" } },
            { "/bulk_update_date.php", { "bulk move's appointments" } },
            // The typed searches, walked failing by test_search_failures.
            { "/bulk_inventory.php#autocomplete", { "purchase's medicines" } },
            { "/sales.php#customers", { "sale's customers" } },
        };
        // Not the pharmacy's records, or a hint beside a field rather than a list or a figure.
        const QHash<QString, QString> notWalked {
            { "/flutter_auth.php#login", "the login form shows its own refusal" },
            { "/bio.php", "the login screen's optional welcome text" },
            { "/check_update.php", "the update check, which shows the server's error (test_update_views)" },
            { "/profile.php", "the settings profile, whose load failures test_profile_panel walks" },
            { "/reports.php", "the reports, whose failures test_reports_section walks" },
            { "/sales_reports.php#sales", "the reports, whose failures test_reports_section walks" },
            { "/sales_reports.php#inventory", "the reports, whose failures test_reports_section walks" },
            { "/mobile_link.php#create",
                "the phone link's session, whose failure waits for Retry (test_connect_mobile_dialog)" },
            { "/mobile_link.php#poll",
                "the phone link's session, whose failure waits for Retry (test_connect_mobile_dialog)" },
            { "/mobile_link.php#disconnect", "the phone link's farewell, answered by nobody" },
            { "/bulk_inventory.php#purchase_bill_items",
                "a purchase bill's lines, walked by test_barcode_reprint_dialog's bill lines failure" },
            { "/bulk_inventory.php#barcode_labels", "read by no view" },
            { "/bulk_inventory.php#barcode_lookup", "a scanned code's look-up, said by a toast" },
            { "/sales.php#next_invoice_no", "the counter's bill number chip, a hint: the backend numbers the bill" },
            { "/sales.php#detail", "a bill's detail, whose failure test_bill_detail_dialog shows" },
            { "/sales.php#summary", "the history's summary chips beside its list" },
            { "/sales.php#export", "the history's CSV export, said by a toast" },
            { "/invoice_template.php#get", "the invoice design, which keeps the last one read" },
        };
        // Built once here, since the loops below ask them for every name.
        const QHash<QString, OtherList> lists = otherLists();
        const QHash<QString, DialogRead> dialogs = dialogReads();
        const QHash<QString, SuggestionLists::SuggestionList> searches = SuggestionLists::suggestionLists();
        // The faults are gathered and reported together, so one run names every read that needs
        // attention instead of stopping at the first.
        QStringList faults;
        for (const QString &read : BackendReads::kReads) {
            if (notWalked.contains(read))
                continue;
            // A new read in the sources ends up here until someone adds it to walkedBy or gives a
            // reason in notWalked.
            if (!walkedBy.contains(read)) {
                faults << read + QStringLiteral(": no view walks it");
                continue;
            }
            // Takes what stands before the #: "/sales.php#list" gives "/sales.php", and a read
            // without a # stays whole.
            const QString path = read.section(u'#', 0, 0);
            for (const QString &name : walkedBy.value(read)) {
                // Asks the tables in turn. A name found in none of them gives an empty path, which
                // matches no read and so becomes a fault. The tables hold paths only, so the part
                // after the # is not compared.
                const QString walked = scenes.contains(name) ? scene(name).path
                    : lists.contains(name)                   ? lists.value(name).path
                    : dialogs.contains(name)                 ? dialogs.value(name).path
                    : searches.contains(name)                ? searches.value(name).path
                                                             : QString();
                if (walked != path)
                    faults << read + QStringLiteral(": \"") + name + QStringLiteral("\" reads ") + walked;
            }
        }
        // The opposite direction: an entry whose read the sources have stopped sending is a fault
        // too, so neither table can keep outdated names.
        for (const QString &read : walkedBy.keys() + notWalked.keys()) {
            if (!BackendReads::kReads.contains(read))
                faults << read + QStringLiteral(": not a read of the sources");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

// Supplies main() with an application object fit for widgets. The moc output is included below it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRefusedReads)
#include "test_refused_reads.moc"
