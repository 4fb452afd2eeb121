/*
 * Gives the stock tests a logged-in application context over a loopback backend, with helpers to
 * build answers and to inspect widgets and requests. A test creates a Bench, queues replies made
 * with batch() and items(), opens a view over the bench's window, and then checks what is on
 * screen and what calls() finds in the backend's record.
 */
#pragma once

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <memory>

/// The stock views' test bench: a logged-in pharmacy (id 12) on a real
/// context, the loopback backend, a shown window to open views in, and the
/// clock standing at 16 December 2026, 10:00.
namespace StockFixture
{

inline const QString kInventory = QStringLiteral("/bulk_inventory.php");
inline const QString kActions = QStringLiteral("/stock_actions.php");

/// One batch as the backend sends it; `extra` adds or replaces keys.
inline QJsonObject batch(int id, const QString &name, int qty, int unitsPerPack = 10, const QJsonObject &extra = {})
{
    QJsonObject o { { "stock_id", id }, { "purchase_id", 500 + id }, { "item_name", name },
        { "batch_number", QStringLiteral("B%1").arg(id) }, { "expiry_date", "2028-06-30" }, { "current_quantity", qty },
        { "units_per_pack", unitsPerPack }, { "sales_price", 45.5 }, { "purchase_rate", 30 }, { "gst_percent", 12 },
        { "barcode", "" } };
    // The extra keys go in last, and insert() replaces an existing key. A test can thus override
    // the expiry or even the id.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

inline FakeBackend::Reply items(const QList<QJsonObject> &batches, int delayMs = 0)
{
    QJsonArray a;
    for (const QJsonObject &b : batches)
        a.append(b);
    FakeBackend::Reply r = FakeBackend::Reply::json(QJsonObject { { "success", true }, { "items", a } });
    r.delayMs = delayMs;
    return r;
}

inline FakeBackend::Reply ok(const QByteArray &body = R"({"success":true})")
{
    return FakeBackend::Reply::json(body);
}

// Looks through all widgets, hidden ones included, so a toast that still exists is listed even if
// it is not on screen.
inline QStringList toastTexts()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *label = qobject_cast<QLabel *>(w); label && label->objectName() == QLatin1String("toastMessage"))
            out << label->text();
    return out;
}

template <typename T> T *openTop()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// A missing child ends the test program with its name, so callers can use the result without a
// null check.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

/// The requests to a path whose "action" (query or body) is `action`.
inline QList<FakeBackend::Request> calls(const FakeBackend &backend, const QString &path, const QString &action)
{
    QList<FakeBackend::Request> out;
    for (const FakeBackend::Request &r : backend.requestsTo(path)) {
        // GET requests carry the action in the query, the others in their JSON body. A request
        // without one compares as an empty text.
        const QString a = r.method == "GET" ? r.query(QStringLiteral("action"))
                                            : r.json().value(QStringLiteral("action")).toString();
        if (a == action)
            out.append(r);
    }
    return out;
}

// Members are destroyed in reverse order, so the context goes before the backend and the
// environment it was set up with.
struct Bench {
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    std::unique_ptr<QWidget> window;

    Bench()
    {
        // The stored session, the base URL and the instance are all set before the first auth()
        // call. The token expires 20 days after the bench's clock, so it is still valid there.
        env.store.values = { { "auth_token", "tok" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical" },
            { "token_expiry", env.clock.current.addDays(20).toString(Qt::ISODateWithMs) } };
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        AppContext::setInstance(&context);
        context.auth();
        if (!QTest::qWaitFor(
                [this] { return context.auth().status() == AuthStatus::authenticated; }, TestWait::acrossProcessMs))
            qFatal("no session");
        window = std::make_unique<QWidget>();
        window->resize(1100, 760);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
    }
    ~Bench()
    {
        // The window and the views in it are deleted while the context instance is still set, and
        // only then is the instance cleared.
        window.reset();
        AppContext::setInstance(nullptr);
    }
};

} // namespace StockFixture
