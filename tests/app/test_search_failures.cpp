/*
 * Drives search-as-you-type lists against a fake backend and checks that a failed search shows a
 * retry bar instead of an empty result. The shared table of suggestion lists supplies each list's
 * request, opener, field name and failure bar name, so the same steps serve them all. Each test
 * gets a fresh environment, backend, context and host window, built in that order and torn down in
 * reverse. A last test scans the sources as text and compares the failure bars built there with
 * the table, so that a new list cannot go unwalked unnoticed.
 */
#include "app_setup.h"
#include "suggestion_lists.h"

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
using namespace SuggestionLists;

/// The visible texts that would tell the clerk nothing matched ("No bills found").
QStringList emptinessShown(QWidget *view)
{
    // Hidden labels are skipped, so a view may keep its empty-state label as long as it is not on
    // screen. The prefix is case-sensitive and includes the space: "No bills found" is collected,
    // "Nothing found" and "Not available" are not.
    QStringList out;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().startsWith(QLatin1String("No ")))
            out.append(label->text());
    }
    return out;
}

// A GET carries its action in the query, other methods in the JSON body. A request without one
// gives an empty string, which matches no list that names an action.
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
    // Members are destroyed in reverse order of declaration, so the window goes before the context
    // and the context before the backend, the same order cleanup() keeps.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QWidget> window;

    // Read from the environment at run time. Unset, it leaves just "/src", and the source scan
    // then has no project tree to read.
    static QString sourceRoot() { return qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src"); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The service is pointed at the fake backend before the context and its subsystems exist,
        // so requests they start do not go to another address.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        registerSubsystems(*context);
        AppContext::setInstance(context.get());
        // A failed check here ends init() early; the test function is then not run, but cleanup()
        // still is, with some pointers possibly null.
        QVERIFY(restoreSession(*env, *context, StoredSession { 12 }));
        // What the lists' neighbours read, answered as a quiet backend does.
        backend->on("GET", QStringLiteral("/doctors.php"), Reply::json(QByteArray(R"({"success":true,"doctors":[]})")));
        // One body carries several empty arrays because different readers of this path look for
        // different keys.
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
        // Widgets go first, while the context they may use is alive; the global instance is
        // cleared before the context it points to is destroyed.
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
        // The JSON helper only serves to set body and status; the content type is then replaced so
        // that the reply is an HTML error page.
        Reply page = Reply::json(
            QByteArray("<html><head><title>500 Internal Server Error</title></head><body></body></html>"), 500);
        page.contentType = QByteArray("text/html");
        // Four rows for each list: three replies with status 200 that hold no usable result, and
        // one server error.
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
        // Shared with the responder, which the backend keeps after this function returns; a
        // captured reference to a local would dangle. Flipping it later turns the same responder
        // from failing to answering.
        auto failing = std::make_shared<bool>(true);
        // A list without an action claims every request of its method and path; otherwise the
        // action must match, since several reads can share one path.
        const auto isTheRead
            = [s](const FakeBackend::Request &r) { return s.action.isEmpty() || actionOf(r) == s.action; };
        backend->respond(s.method, s.path,
            [failing, isTheRead, reply, rows = s.rows](const FakeBackend::Request &r) -> std::optional<Reply> {
                // Other reads on the same path get no answer from this responder, so only the
                // list's own search is made to fail.
                if (!isTheRead(r))
                    return std::nullopt;
                return *failing ? reply : Reply::json(rows);
            });
        // Counts what the backend has received so far, so a later wait can compare against an
        // earlier count.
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
        // Lists without a start step must ask by being opened alone, as the next wait needs at
        // least one request.
        if (s.start)
            s.start(view);
        QTRY_VERIFY(asked() >= 1);

        auto *bar = view->findChild<RetryBar *>(QLatin1String(s.failure));
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        // "Search failed — <words>", or the service's own "Search failed".
        const QString said = bar->message();
        // Everything after the first dash: "Search failed — Down" gives "Down", and text without
        // the dash gives an empty string. A dash followed by blanks alone is therefore refused.
        const QString words = said.section(QStringLiteral(" — "), 1);
        QVERIFY2(said == SearchFailure::text(QString()) || said == QLatin1String("Search failed")
                || (said.startsWith(QStringLiteral("Search failed — ")) && !words.trimmed().isEmpty()),
            qPrintable(said));
        // While the failure stands the list must report -1, not a count; after the retry below the
        // same call must give 1.
        QCOMPARE(s.offered(view), -1);
        QCOMPARE(emptinessShown(view), QStringList());

        // Enter in the field asks again; the matches then read show, the failure goes.
        *failing = false;
        // Taken after the reply is switched and before the key press, so the wait passes only on a
        // further request: with 1 here, it needs 2.
        const int before = asked();
        auto *field = view->findChild<QWidget *>(QLatin1String(s.field));
        QVERIFY(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(asked() > before);
        QTRY_VERIFY(!bar->isVisible());
        // Some lists need one more step before their matches can be counted.
        if (s.reveal)
            s.reveal(view);
        QTRY_COMPARE(s.offered(view), 1);
        // An embedded view is left to its parent; one that is its own window is deleted here,
        // before cleanup() takes the context away.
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
        // Set before the next key is typed, so the new search finds matches.
        backend->on(s.method, s.path, Reply::json(s.rows));
        QTest::keyClicks(view->findChild<QLineEdit *>(QLatin1String(s.field)), QStringLiteral("c"));
        // Checked without waiting: the bar must hide while the key press is handled, not when the
        // answer arrives. The check after the matches show that it has not come back.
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
        // Keys are paths relative to the source root, compared exactly with the names made in the
        // loop below.
        const QHash<QString, QString> noSearchOfItsOwn {
            { "clinic/patients/patient_list_pane.cpp",
                "the patient register's own list, read again per search: its failure is the list's "
                "(test_refused_reads)" },
            { "clinic/doctors/doctor_form_dialog.cpp",
                "the specialty completer offers a fixed list, read from nowhere" },
            { "clinic/doctors/doctors_section.cpp", "filters the doctors already read, whose failure the list shows" },
        };
        // Captures the first literal made only of word characters before the statement's
        // semicolon, even across line breaks. A bar whose name is passed as a variable would not
        // be seen.
        const QRegularExpression built(QStringLiteral(R"re(new SearchFailure\([^;]*?QStringLiteral\("(\w+)"\))re"));
        const QRegularExpression list(QStringLiteral(R"(new (QListWidget|QListView|QCompleter)\b)"));
        // Timers count as typing because a delayed search may start from one. The match is per
        // file and does not prove that the timer or field feeds the list.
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
            // A single failure bar satisfies the whole file, so a second list added to a file that
            // already builds one is not reported here.
            if (text.contains(list) && text.contains(typing) && !builds && !noSearchOfItsOwn.contains(name))
                faults << name + QStringLiteral(": a list that typing fills shows no failed search");
        }
        // The other direction: a table entry whose bar was renamed or removed in the sources is
        // reported too.
        for (const QString &bar : walked) {
            if (!found.contains(bar))
                faults << bar + QStringLiteral(": built nowhere in the sources");
        }
        // An exemption must name an existing file, so a moved or deleted source cannot leave a
        // stale entry behind.
        for (const QString &name : noSearchOfItsOwn.keys()) {
            if (!QFile::exists(sourceRoot() + u'/' + name))
                faults << name + QStringLiteral(": no such file");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestSearchFailures)
#include "test_search_failures.moc"
