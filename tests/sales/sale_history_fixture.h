/*
 * Stands up a working bill history for a test without a real server. A Session logs a pharmacy in
 * against the loopback backend, the builders make the JSON that backend answers with, and the
 * click and wait helpers work the panel as a user would. A test creates the Session first,
 * registers an answer for "/sales.php" next and only then calls openPanel(), which waits for the
 * first load. After that it judges by the request bodies the backend recorded, the toasts on
 * screen and the dialogs that open.
 */
#pragma once

// Shared scaffolding of the bill history tests: a logged-in pharmacy, the
// loopback backend, answers in the shape "/sales.php" gives them, and ways
// to drive the panel's real widgets.

#include "history/sale_history_model.h"
#include "history/sale_history_panel.h"
#include "history/sale_history_table.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "bill_printout_provider.h"
#include "fake_backend.h"
#include "invoice_template_provider.h"
#include "platform.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

namespace HistoryTest
{

using Reply = FakeBackend::Reply;

// The amounts agree with each other: the subtotal equals the total because discount and GST are 0,
// and paid is total minus due, so a total of 100 with 30 due gives 70 paid. A test that overrides
// one of them has to keep the others in step.
inline QJsonObject bill(int id, const QString &no, double total = 100,
    const QString &status = QStringLiteral("completed"), double due = 0, const QString &method = QStringLiteral("cash"))
{
    return QJsonObject { { "invoice_id", id }, { "invoice_no", no }, { "sale_date", "2026-12-15 10:30:00" },
        { "customer_name", "Walk-in" }, { "customer_phone", "" }, { "subtotal", total }, { "discount", 0 },
        { "gst_amount", 0 }, { "grand_total", total }, { "paid_amount", total - due }, { "due_amount", due },
        { "payment_method", method }, { "status", status }, { "items", 2 } };
}

// Ids and numbers rise together from firstId: bills(3) gives INV-1 to INV-3 with ids 1 to 3, and
// bills(2, "INV-", 51) gives INV-51 and INV-52. A count of 0 gives an empty list.
inline QList<QJsonObject> bills(int count, const QString &prefix = QStringLiteral("INV-"), int firstId = 1)
{
    QList<QJsonObject> out;
    for (int i = 0; i < count; ++i)
        out.append(bill(firstId + i, prefix + QString::number(firstId + i)));
    return out;
}

inline QJsonArray array(const QList<QJsonObject> &objects)
{
    QJsonArray a;
    for (const QJsonObject &o : objects)
        a.append(o);
    return a;
}

/// One answer that every action of "/sales.php" can read its own keys from:
/// "invoices" for list and export, the top-level totals for summary,
/// "customers", and "invoice" with "items" for detail.
inline QJsonObject answer(
    const QList<QJsonObject> &invoices, const QStringList &soldBy = {}, const QJsonArray &customers = {})
{
    // The bill count, the lists and the seller names follow the arguments, while the money is
    // fixed whatever the bills say. The fixed part adds up: 1000 cash and 234.5 UPI make the
    // revenue of 1234.5, and so do 1200 collected and 34.5 due.
    QJsonObject o { { "success", true }, { "invoices", array(invoices) },
        { "bills", static_cast<int>(invoices.size()) }, { "revenue", 1234.5 }, { "gst", 50 }, { "discount", 0 },
        { "collected", 1200 }, { "due", 34.5 }, { "items_sold", 9 }, { "cancelled", 1 },
        { "by_payment",
            QJsonArray { QJsonObject { { "method", "cash" }, { "bills", 2 }, { "revenue", 1000 } },
                QJsonObject { { "method", "upi" }, { "bills", 1 }, { "revenue", 234.5 } } } },
        { "sold_by_options", QJsonArray::fromStringList(soldBy) }, { "customers", customers } };
    return o;
}

inline QJsonObject detailAnswer(const QJsonObject &invoice, const QJsonArray &items = {})
{
    return QJsonObject { { "success", true }, { "invoice", invoice }, { "items", items } };
}

// The "mrp" is worked back from the line: 40 for 20 tablets gives 2. max() keeps a quantity of 0
// from dividing by zero; the whole line total then stands as the price.
inline QJsonObject item(const QString &name, int qtyTabs, double lineTotal)
{
    return QJsonObject { { "item_name", name }, { "batch_number", "B1" }, { "expiry_date", "2027-06-30" },
        { "qty_tabs", qtyTabs }, { "units_per_pack", 10 }, { "unit", "tab" }, { "display_qty", qtyTabs },
        { "mrp", lineTotal / std::max(1, qtyTabs) }, { "line_total", lineTotal } };
}

inline QStringList toastMessages()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out << t->message();
    return out;
}

inline QString dataFile(const QString &name)
{
    // The environment variable wins when it is set. Otherwise QFINDTESTDATA searches for the file
    // and gives an empty string if it finds none.
    const QByteArray root = qgetenv("VELORA_SOURCE_DIR");
    if (!root.isEmpty())
        return QString::fromLocal8Bit(root) + QStringLiteral("/tests/sales/data/") + name;
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a text with its path, so a failed comparison shows which
    // file was absent instead of just empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return f.readAll();
}

/// The text of a PDF as pdftotext reads it (layout kept).
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // The wait also fails when the program could not be started, so a machine without pdftotext
    // gets this marker and not an empty text.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// A logged-in pharmacy, the loopback backend and the invoice design holder.
class Session
{
public:
    // The store is filled and both providers are registered before auth() is first called, so the
    // session starts from the saved token. That token expires 20 days after the test clock's now,
    // not the real one. "/sales.php" gets no answer here; each test registers its own.
    Session()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.values
            = { { "auth_token", "history-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "mobile_number", "9876543210" }, { "pharmacy_address", "12 MG Road, Pune" },
                  { "pharmacy_license", "MH-PUN-20B-1234" }, { "pharmacy_gstin", "27ABCDE1234F1Z5" },
                  { "token_expiry", env.clock.now().addDays(20).toString(Qt::ISODateWithMs) } };
        AppContext::setInstance(&context);
        context.registerProvider<InvoiceTemplateProvider>(
            [](AppContext &c) { return new InvoiceTemplateProvider(&c); });
        context.registerProvider<BillPrintoutProvider>([](AppContext &c) { return new BillPrintoutProvider(&c); });
        context.auth();
        // A timeout only prints a warning; the test goes on and its own checks decide.
        if (!QTest::qWaitFor(
                [this] { return context.auth().status() == AuthStatus::authenticated; }, TestWait::acrossProcessMs))
            qWarning("history fixture: the session did not start");
        backend.on("POST", "/invoice_template.php", Reply::json(QByteArray(R"({"success":true})")));
    }
    // Toasts outlive the panel that raised them, and toastMessages() reads whatever is visible, so
    // leftovers would satisfy the next test's checks. The instance is cleared while the context
    // still exists.
    ~Session()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        AppContext::setInstance(nullptr);
    }

    /// Bodies sent to "/sales.php" with this "action", raw, in the order sent.
    QList<QByteArray> bodies(const QString &action) const
    {
        QList<QByteArray> out;
        for (const FakeBackend::Request &r : backend.requestsTo(QStringLiteral("/sales.php"))) {
            if (r.json().value(QStringLiteral("action")).toString() == action)
                out.append(r.body);
        }
        return out;
    }
    // Counts requests that reached the backend, whether or not their answer has been read yet.
    int count(const QString &action) const { return static_cast<int>(bodies(action).size()); }

    /// A shown panel whose first load (list, summary, customers) has settled.
    std::unique_ptr<SaleHistoryPanel> openPanel(int width = 1100, int height = 760)
    {
        auto panel = std::make_unique<SaleHistoryPanel>();
        panel->resize(width, height);
        panel->show();
        // The customers request is waited for on its own, since the end of loading is not taken as
        // proof that it was sent.
        if (!QTest::qWaitFor([&] { return !panel->isLoading() && count(QStringLiteral("customers")) >= 1; },
                TestWait::acrossProcessMs))
            qWarning("the first load did not settle");
        // The count rises when the request arrives, so this gives the event loop time to deliver
        // the answer.
        QTest::qWait(30);
        return panel;
    }

    // Members are destroyed in reverse order: the context goes first, while the backend and the
    // environment it works with still exist.
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
};

template <typename T> T *child(QWidget *root, const char *name)
{
    // A wrong name or type gives null and a warning that tells which name was asked for.
    T *w = root->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

/// Clicks a bill row away from its buttons (opens the detail).
inline void clickRow(SaleHistoryPanel &panel, int row)
{
    // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates.
    // The row has to be scrolled into view for the click to land on it.
    SaleHistoryTable *table = panel.table();
    const QRect cell = table->visualRect(panel.model().index(row, SaleHistoryModel::CustomerColumn));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

inline void clickAction(SaleHistoryPanel &panel, int row, SaleHistoryDelegate::Action action)
{
    SaleHistoryTable *table = panel.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->actionCentre(row, action));
}

/// The open modal dialog of type T, waited for.
template <typename T> T *waitForDialog(int timeoutMs = 3000)
{
    // Hidden dialogs are passed over, so one that is closed but not yet deleted does not count.
    // Tests also use this to show absence: a short timeout such as 50 that ends in null means no
    // such dialog was visible in that time.
    T *found = nullptr;
    // A missing dialog comes back as null, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    found = d;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

} // namespace HistoryTest
