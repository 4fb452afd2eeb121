#include "app_setup.h"

#include "api_service.h"
#include "app_context.h"
#include "bookings/booking_form_dialog.h"
#include "counter/sale_editor.h"
#include "fake_backend.h"
#include "purchase/purchase_editor.h"
#include "retry_bar.h"
#include "search_failure.h"
#include "session_fixture.h"
#include "stickers/barcode_reprint_dialog_view.h"
#include "stock/stock_merge_dialog.h"
#include "test_platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace
{

using Reply = FakeBackend::Reply;

/// One search-as-you-type list as the clerk meets it: the read behind it,
/// how to open it and start the search, and what it offers.
struct SuggestionList {
    QByteArray method;
    QString path;
    /// The read's "action" (the query's for a GET, the body's for a POST); empty when the path has one read.
    QString action;
    /// A good answer with one match.
    QByteArray rows;
    std::function<QWidget *(QWidget *parent)> open;
    /// What the clerk does to start the search; none when opening reads.
    std::function<void(QWidget *view)> start;
    /// The field the clerk types in, where Enter asks again.
    const char *field;
    /// The failure's bar.
    const char *failure;
    /// The matches the list offers; -1 while it shows none.
    std::function<int(QWidget *view)> offered;
    /// What the clerk does to see the matches once read, when they do not show by themselves.
    std::function<void(QWidget *view)> reveal = {};
};

void typeInto(QWidget *view, const char *field, const QString &text, bool enter = false)
{
    auto *edit = view->findChild<QLineEdit *>(QLatin1String(field));
    QVERIFY2(edit, field);
    edit->window()->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

std::function<int(QWidget *)> rowsIn(const char *name)
{
    return [name](QWidget *view) {
        auto *list = view->findChild<QAbstractItemView *>(QLatin1String(name));
        return list && list->isVisible() && list->model()->rowCount() > 0 ? list->model()->rowCount() : -1;
    };
}

/// The customer drop lists "Walk-in" and "Add New" whatever was typed: only the customer is a match.
int customersOffered(QWidget *view)
{
    auto *drop = view->window()->findChild<QListWidget *>(QStringLiteral("customerDropDown"));
    if (!drop || !drop->isVisible())
        return -1;
    int n = 0;
    for (int i = 0; i < drop->count(); ++i)
        n += drop->item(i)->text().startsWith(QLatin1String("Ravi Kumar")) ? 1 : 0;
    return n > 0 ? n : -1;
}

const QByteArray kStock
    = R"({"success":true,"items":[{"stock_id":7,"item_name":"Paracip 500","batch_number":"B12",)"
      R"("units_per_pack":10,"sales_price":35.5,"current_quantity":25,"expiry_date":"2028-03-31"}]})";

QHash<QString, SuggestionList> suggestionLists()
{
    return {
        { QStringLiteral("sale's medicines"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("stock_list"), kStock,
                [](QWidget *p) { return new SaleEditor(p); },
                [](QWidget *v) { typeInto(v, "medicineField", QStringLiteral("para")); }, "medicineField",
                "medicineSearchFailure", rowsIn("suggestionList") } },
        { QStringLiteral("sale's customers"),
            { "POST", QStringLiteral("/sales.php"), QStringLiteral("customers"),
                R"({"success":true,"customers":[{"name":"Ravi Kumar","phone":"9876500021","bills":3}]})",
                [](QWidget *p) { return new SaleEditor(p); }, nullptr, "customerField", "customerSearchFailure",
                customersOffered, [](QWidget *v) { typeInto(v, "customerField", QStringLiteral("Ravi")); } } },
        { QStringLiteral("sale's customer patients"),
            { "POST", QStringLiteral("/patients_list.php"), QString(),
                R"({"success":true,"total_count":1,"patients":[{"patient_id":5,"patient_name":"Ravi Kumar",)"
                R"("mobile_number":"9876500021"}]})",
                [](QWidget *p) { return new SaleEditor(p); },
                [](QWidget *v) { typeInto(v, "customerField", QStringLiteral("Ravi")); }, "customerField",
                "customerSearchFailure", customersOffered } },
        { QStringLiteral("purchase's medicines"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("autocomplete"),
                R"({"success":true,"suggestions":[{"name":"Dolo 650","generic_name":"Paracetamol"}]})",
                [](QWidget *p) { return new PurchaseEditor(p); },
                [](QWidget *v) { typeInto(v, "nameField", QStringLiteral("Dol")); }, "nameField",
                "medicineSearchFailure", rowsIn("suggestionList") } },
        { QStringLiteral("purchase's distributors"),
            { "POST", QStringLiteral("/distributors.php"), QStringLiteral("list"),
                R"({"success":true,"distributors":[{"distributor_id":1,"name":"Medline"}]})",
                [](QWidget *p) { return new PurchaseEditor(p); }, nullptr, "distributorChoice",
                "distributorSearchFailure",
                [](QWidget *v) {
                    auto *box = v->findChild<QComboBox *>(QStringLiteral("distributorChoice"));
                    return box && box->isVisible() && box->count() > 0 ? box->count() : -1;
                } } },
        { QStringLiteral("booking form's patients"),
            { "POST", QStringLiteral("/patients_list.php"), QString(),
                R"({"success":true,"total_count":1,"patients":[{"patient_id":7,"patient_name":"Ravi",)"
                R"("mobile_number":"9876500021"}]})",
                [](QWidget *p) { return new BookingFormDialog(BookingFormPresets {}, p); },
                [](QWidget *v) { typeInto(v, "patientMobile", QStringLiteral("98765")); }, "patientMobile",
                "patientSearchFailure", rowsIn("patientResults") } },
        { QStringLiteral("stock tools' batches"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("stock_list"), kStock,
                [](QWidget *p) { return new StockMergeDialog(p); },
                [](QWidget *v) { typeInto(v, "searchField", QStringLiteral("para"), true); }, "searchField",
                "batchSearchFailure", rowsIn("mergeList") } },
        { QStringLiteral("sticker reprint's bills"),
            { "GET", QStringLiteral("/bulk_inventory.php"), QStringLiteral("purchase_bills"),
                R"({"success":true,"bills":[{"invoice_no":"B-1","merchant_name":"Medline","items":2}]})",
                [](QWidget *p) { return new BarcodeReprintDialog(p); },
                [](QWidget *v) {
                    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("purchaseChip")), Qt::LeftButton);
                    typeInto(v, "billField", QStringLiteral("B-1"));
                },
                "billField", "billSearchFailure", rowsIn("billList") } },
    };
}

/// The visible texts that would tell the clerk nothing matched ("No bills found").
QStringList emptinessShown(QWidget *view)
{
    QStringList out;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().startsWith(QLatin1String("No ")))
            out.append(label->text());
    }
    return out;
}

QString actionOf(const FakeBackend::Request &r)
{
    return r.method == "GET" ? r.query(QStringLiteral("action")) : r.json().value(QStringLiteral("action")).toString();
}

} // namespace

/// Every search-as-you-type list whose search fails says so in its words,
/// with Retry, never as "no matches"; Enter in its field asks again.
class TestSearchFailures : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QWidget> window;

    static QString sourceRoot() { return qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src"); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        registerSubsystems(*context);
        AppContext::setInstance(context.get());
        QVERIFY(restoreSession(*env, *context, StoredSession { 12 }));
        // What the lists' neighbours read, answered as a quiet backend does.
        backend->on("GET", QStringLiteral("/doctors.php"), Reply::json(QByteArray(R"({"success":true,"doctors":[]})")));
        backend->on("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":true,"items":[],"suggestions":[],"bills":[]})")));
        backend->on("POST", QStringLiteral("/sales.php"),
            Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-1","customers":[]})")));
        backend->on("POST", QStringLiteral("/distributors.php"),
            Reply::json(QByteArray(R"({"success":true,"distributors":[]})")));
        backend->on("POST", QStringLiteral("/patients_list.php"),
            Reply::json(QByteArray(R"({"success":true,"patients":[],"total_count":0})")));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
    }
    void cleanup()
    {
        window.reset();
        AppContext::setInstance(nullptr);
        context.reset();
        backend.reset();
        env.reset();
    }

    void failedSearch_saysSo_andEnterAsksAgain_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Reply>("reply");
        Reply page = Reply::json(
            QByteArray("<html><head><title>500 Internal Server Error</title></head><body></body></html>"), 500);
        page.contentType = QByteArray("text/html");
        for (const QString &list : suggestionLists().keys()) {
            const QByteArray name = list.toUtf8();
            QTest::addRow("%s: an empty 200", name.constData()) << list << Reply::json(QByteArray());
            QTest::addRow("%s: a bare array", name.constData()) << list << Reply::json(QByteArray("[]"));
            QTest::addRow("%s: a 500 page", name.constData()) << list << page;
            QTest::addRow("%s: refused without a message", name.constData())
                << list << Reply::json(QByteArray(R"({"success":false})"));
        }
    }
    void failedSearch_saysSo_andEnterAsksAgain()
    {
        QFETCH(QString, list);
        QFETCH(Reply, reply);
        const SuggestionList s = suggestionLists().value(list);
        auto failing = std::make_shared<bool>(true);
        const auto isTheRead
            = [s](const FakeBackend::Request &r) { return s.action.isEmpty() || actionOf(r) == s.action; };
        backend->respond(s.method, s.path,
            [failing, isTheRead, reply, rows = s.rows](const FakeBackend::Request &r) -> std::optional<Reply> {
                if (!isTheRead(r))
                    return std::nullopt;
                return *failing ? reply : Reply::json(rows);
            });
        const auto asked = [this, s, isTheRead] {
            int n = 0;
            for (const FakeBackend::Request &r : backend->requestsTo(s.path))
                n += r.method == s.method && isTheRead(r) ? 1 : 0;
            return n;
        };
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *view = s.open(window.get());
        if (view->isWindow()) {
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        } else {
            view->resize(window->size());
            view->show();
        }
        if (s.start)
            s.start(view);
        QTRY_VERIFY(asked() >= 1);

        auto *bar = view->findChild<RetryBar *>(QLatin1String(s.failure));
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        // "Search failed — <words>", or the service's own "Search failed".
        const QString said = bar->message();
        const QString words = said.section(QStringLiteral(" — "), 1);
        QVERIFY2(said == SearchFailure::text(QString()) || said == QLatin1String("Search failed")
                || (said.startsWith(QStringLiteral("Search failed — ")) && !words.trimmed().isEmpty()),
            qPrintable(said));
        QCOMPARE(s.offered(view), -1);
        QCOMPARE(emptinessShown(view), QStringList());

        // Enter in the field asks again; the matches then read show, the failure goes.
        *failing = false;
        const int before = asked();
        auto *field = view->findChild<QWidget *>(QLatin1String(s.field));
        QVERIFY(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(asked() > before);
        QTRY_VERIFY(!bar->isVisible());
        if (s.reveal)
            s.reveal(view);
        QTRY_COMPARE(s.offered(view), 1);
        if (view->isWindow())
            delete view;
    }

    // Typing on after a failure starts a new search: the failure goes at once
    // and does not stand over the next answer.
    void typingOn_afterAFailure_hidesItAndSearchesAgain()
    {
        const SuggestionList s = suggestionLists().value(QStringLiteral("sale's medicines"));
        backend->queue(s.method, s.path, Reply::json(QByteArray(R"({"success":false,"message":"Down for upkeep"})")));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *view = s.open(window.get());
        view->resize(window->size());
        view->show();
        s.start(view);
        auto *bar = view->findChild<RetryBar *>(QLatin1String(s.failure));
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("Search failed — Down for upkeep"));
        backend->on(s.method, s.path, Reply::json(s.rows));
        QTest::keyClicks(view->findChild<QLineEdit *>(QLatin1String(s.field)), QStringLiteral("c"));
        QVERIFY(!bar->isVisible());
        QTRY_COMPARE(s.offered(view), 1);
        QVERIFY(!bar->isVisible());
    }

    /// Every failure bar the sources build through the shared piece is walked
    /// above, and every list that typing fills builds one, or is named here
    /// with the reason it has none.
    void everySuggestionList_isWalked()
    {
        QStringList walked;
        for (const SuggestionList &s : suggestionLists())
            walked.append(QString::fromLatin1(s.failure));
        const QHash<QString, QString> noSearchOfItsOwn {
            { "clinic/patients/patient_list_pane.cpp",
                "the patient register's own list, read again per search: its failure is the list's "
                "(test_refused_reads)" },
            { "clinic/doctors/doctor_form_dialog.cpp",
                "the specialty completer offers a fixed list, read from nowhere" },
            { "clinic/doctors/doctors_section.cpp", "filters the doctors already read, whose failure the list shows" },
        };
        const QRegularExpression built(QStringLiteral(R"re(new SearchFailure\([^;]*?QStringLiteral\("(\w+)"\))re"));
        const QRegularExpression list(QStringLiteral(R"(new (QListWidget|QListView|QCompleter)\b)"));
        const QRegularExpression typing(QStringLiteral(R"(QLineEdit::text(Edited|Changed)|QTimer::timeout)"));
        QStringList faults;
        QDirIterator it(sourceRoot(), { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            const QString name = path.mid(sourceRoot().size() + 1);
            bool builds = false;
            for (auto m = built.globalMatch(text); m.hasNext();) {
                const QString bar = m.next().captured(1);
                builds = true;
                found.append(bar);
                if (!walked.contains(bar))
                    faults << name + QStringLiteral(": \"") + bar + QStringLiteral("\" is walked by no list");
            }
            if (text.contains(list) && text.contains(typing) && !builds && !noSearchOfItsOwn.contains(name))
                faults << name + QStringLiteral(": a list that typing fills shows no failed search");
        }
        for (const QString &bar : walked) {
            if (!found.contains(bar))
                faults << bar + QStringLiteral(": built nowhere in the sources");
        }
        for (const QString &name : noSearchOfItsOwn.keys()) {
            if (!QFile::exists(sourceRoot() + u'/' + name))
                faults << name + QStringLiteral(": no such file");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestSearchFailures)
#include "test_search_failures.moc"
