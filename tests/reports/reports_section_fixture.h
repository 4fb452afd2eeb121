/*
 * Sets up a whole reports section for a test: a fixed clock, a stored sign-in, a fake backend and
 * the registered providers. A test makes a Session, may replace the backend's replies, calls
 * open(), and then drives the widgets and reads back the requests that were sent. The free
 * functions build the JSON replies and read exported files for comparison. A wait that runs out
 * only prints a warning, so the test goes on and fails at its own checks.
 */
#pragma once

// A logged-in pharmacy with the clinic and report holders, the loopback
// backend answering the report paths, and the shown reports section.

#include "views/reports_section.h"

#include "data/business_report_provider.h"
#include "data/report_provider.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "backend_test_support.h"
#include "clinic_registration.h"
#include "fake_backend.h"
#include "reports_registration.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

namespace ReportsTest
{

using Reply = FakeBackend::Reply;

// Without a paid amount the key is left out of the JSON altogether, which differs from sending 0.
// The id is padded to five digits so that the mobile number has ten: id 1 gives 9845000001.
inline QJsonObject booking(int id, double fee, std::optional<double> paid, const QString &status = "completed",
    int doctorId = 4, const QString &doctor = "Mehta")
{
    QJsonObject o { { "booking_id", id }, { "status", status }, { "consultation_fee", fee },
        { "booking_date", "2025-06-02" }, { "patient_name", QStringLiteral("Patient %1").arg(id) },
        { "patient_mobile", QStringLiteral("98450%1").arg(id, 5, 10, QLatin1Char('0')) }, { "doctor_id", doctorId },
        { "doctor_name", doctor } };
    if (paid)
        o.insert("paid_amount", *paid);
    return o;
}

// The summary is sent as given and is not counted from the bookings, so a caller has to set both.
// The delay holds the reply back, which lets a test look at the section while it is loading.
inline Reply report(const QJsonArray &bookings, const QJsonObject &summary, int delayMs = 0)
{
    Reply r = Reply::json(QJsonObject { { "success", true }, { "summary", summary }, { "bookings", bookings } });
    r.delayMs = delayMs;
    return r;
}

/// Fees 500, 300 (paid 300), 200 cancelled (paid 200), 700 (paid 100): two owe money.
inline Reply standardReport(int delayMs = 0)
{
    return report(QJsonArray { booking(1, 500, std::nullopt), booking(2, 300, 300), booking(3, 200, 200, "cancelled"),
                      booking(4, 700, 100) },
        QJsonObject { { "total", 4 }, { "pending", 1 }, { "confirmed", 1 }, { "completed", 1 }, { "cancelled", 1 } },
        delayMs);
}

// With the default arguments the parts agree: 700 + 300 is the revenue of 1000, 3 + 1 the four
// bills, and 900 collected plus 100 due the revenue again. Other arguments change the two summary
// values alone, so the breakdowns then no longer add up to them. The last invoice has an empty
// payment method and no status key.
inline QJsonObject salesAnswer(int bills = 4, double revenue = 1000)
{
    return QJsonObject { { "success", true },
        { "summary",
            QJsonObject { { "bills", bills }, { "revenue", revenue }, { "collected", 900 }, { "due", 100 },
                { "gst", 48 }, { "discount", 12 }, { "items_sold", 9 } } },
        { "by_payment",
            QJsonArray { QJsonObject { { "method", "cash" }, { "bills", 3 }, { "revenue", 700 } },
                QJsonObject { { "method", "wallet" }, { "bills", 1 }, { "revenue", 300 } } } },
        { "daily",
            QJsonArray { QJsonObject { { "date", "2025-06-02" }, { "bills", 3 }, { "revenue", 700 } },
                QJsonObject { { "date", "2025-06-03" }, { "bills", 1 }, { "revenue", 300 } } } },
        { "invoices",
            QJsonArray { QJsonObject { { "invoice_no", "INV-2" }, { "sale_date", "2025-06-03 10:00:00" },
                             { "customer_name", "Walk-in" }, { "payment_method", "upi" }, { "grand_total", 300 },
                             { "paid_amount", 300 }, { "due_amount", 0 }, { "status", "cancelled" } },
                QJsonObject { { "invoice_no", "INV-1" }, { "sale_date", "2025-06-02 09:00:00" },
                    { "customer_name", "Asha" }, { "payment_method", "" }, { "grand_total", 700 },
                    { "paid_amount", 600 }, { "due_amount", 100 } } } } };
}

inline Reply delayedReply(Reply r, int delayMs)
{
    r.delayMs = delayMs;
    return r;
}

// A file that cannot be opened gives a marker with its path instead of empty bytes, so a
// comparison fails with a readable reason and two missing files at different paths do not compare
// as equal.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return f.readAll();
}

// QFINDTESTDATA takes the source path from the place where it is written, so the exports folder is
// looked up beside this header and not beside the calling test. It gives an empty string when
// nothing is found.
inline QString dataFile(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("exports/") + name);
}

/// The lines of a PDF as `pdftotext -layout` reads them, trailing blanks of each line dropped.
inline QStringList pdfLines(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // This is false when the program could not be started as well as when it runs past 30 seconds,
    // so a machine without pdftotext also gets the marker line.
    if (!p.waitForFinished(30000))
        return { QStringLiteral("<pdftotext did not finish>") };
    QStringList lines;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Ligatures ("ﬁ") read back as their letters.
        QString l = line.normalized(QString::NormalizationForm_KC);
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
        lines.append(l);
    }
    // pdftotext ends each page with a form feed. It counts as a space above, so the last line is
    // empty by now and goes here with the other blank lines at the end.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Owns everything the section needs. Only one Session may live at a time, as it installs its
// context as the application's instance and points the shared ApiService at its own backend.
class Session
{
public:
    explicit Session(bool loggedIn = true)
    {
        // 10 June 2025 14:30, so "This Month" is 01/06/2025 → 10/06/2025.
        env.clock.current = QDateTime(QDate(2025, 6, 10), QTime(14, 30, 5, 250));
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        if (loggedIn) {
            // The sign-in must be in the store before the context is asked for its auth provider
            // below. The expiry is counted from the fake clock, so the token stays valid whatever
            // the real date is.
            env.store.values = { { "auth_token", "reports-token" }, { "pharmacy_id", "12" },
                { "pharmacy_name", "Shanti Medical Hall" }, { "mobile_number", "9876543210" },
                { "token_expiry", env.clock.now().addDays(20).toString(Qt::ISODateWithMs) } };
        }
        AppContext::setInstance(&context);
        registerClinic(context);
        registerReports(context);
        context.auth();
        const AuthStatus wanted = loggedIn ? AuthStatus::authenticated : AuthStatus::unauthenticated;
        if (!QTest::qWaitFor([&] { return context.auth().status() == wanted; }, TestWait::acrossProcessMs))
            qWarning("reports fixture: the session did not settle");
        // These are default replies for the first loads. A test that needs others sets them after
        // the constructor and before open().
        backend.on("GET", "/doctors.php",
            Reply::json(QJsonObject { { "success", true },
                { "doctors",
                    QJsonArray { QJsonObject { { "doctor_id", 4 }, { "doctor_name", "Mehta" } },
                        QJsonObject { { "doctor_id", 5 }, { "doctor_name", "Rao" } } } } }));
        backend.on("GET", "/reports.php", standardReport());
        backend.on("POST", "/sales_reports.php", Reply::json(salesAnswer()));
    }
    ~Session()
    {
        // The order matters: toasts are dismissed and the section is destroyed while the context
        // and its providers still exist, and only then is the application's instance cleared.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        section.reset();
        AppContext::setInstance(nullptr);
    }

    // Reports of several kinds share this one path and are told apart by the "action" field of the
    // request body, so a count of all requests to the path would mix them.
    QList<FakeBackend::Request> salesRequests(const QString &action) const
    {
        QList<FakeBackend::Request> out;
        for (const FakeBackend::Request &r : backend.requestsTo(QStringLiteral("/sales_reports.php"))) {
            if (r.json().value(QStringLiteral("action")).toString() == action)
                out.append(r);
        }
        return out;
    }
    int salesCount() const { return int(salesRequests(QStringLiteral("sales")).size()); }
    int reportCount() const { return int(backend.requestsTo(QStringLiteral("/reports.php")).size()); }

    /// Opens the section at `width` and waits until the first loads settled.
    ReportsSection &open(const QVariantMap *args = nullptr, int width = 1100)
    {
        section = std::make_unique<ReportsSection>(args);
        section->resize(width, 760);
        section->show();
        if (!QTest::qWaitFor(
                [&] {
                    // The loading flags are also false before any load has begun. Asking for at
                    // least one report request keeps the first wait from ending before the section
                    // has sent anything.
                    return !reports().isLoading() && !business().salesLoading() && !business().inventoryLoading()
                        && reportCount() >= 1;
                },
                TestWait::acrossProcessMs))
            qWarning("reports fixture: the first loads did not settle");
        return *section;
    }

    ReportProvider &reports() { return context.provider<ReportProvider>(); }
    BusinessReportProvider &business() { return context.provider<BusinessReportProvider>(); }

    template <typename T> T *child(const char *name) const
    {
        // Call open() first, as the section is null until then. A name or type that does not match
        // gives a warning and null, which the caller has to check.
        T *w = section->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no child %s", name);
        return w;
    }

    /// Opens the list of a combo box, moves to the entry and presses Enter, as a clerk would.
    static bool choose(QComboBox *combo, const QString &text)
    {
        // Returns false when the entry is missing or the list does not open, so callers should
        // verify the result.
        const int target = combo->findText(text);
        if (target < 0)
            return false;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *view = combo->view();
        if (!QTest::qWaitFor([&] { return view->isVisible(); }, TestWait::acrossProcessMs))
            return false;
        // This only moves the highlight in the open list. Return then commits it, so the combo box
        // takes the same path as for a user, which setting its index directly would skip.
        view->setCurrentIndex(combo->model()->index(target, 0));
        QTest::keyClick(view, Qt::Key_Return);
        return true;
    }

    // Members are destroyed in reverse order, so the context goes before the backend and the
    // environment it was set up with. Keep the section last, since it uses the providers of the
    // context.
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    std::unique_ptr<ReportsSection> section;
};

} // namespace ReportsTest
