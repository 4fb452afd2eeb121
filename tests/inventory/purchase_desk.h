/*
 * Sets up a purchase counter for view tests and gives them helpers to type, press keys and read
 * dialogs and toasts. PurchaseDesk points the process-wide services at its own fake backend and
 * context, and its destructor undoes the context and the dialog hook, so only one desk may exist
 * at a time. A test then drives the widgets through the free functions and checks the outcome
 * through the recorded requests and sticker dialogs.
 */
#pragma once

#include "purchase/purchase_editor.h"

#include "api_service.h"
#include "app_context.h"
#include "draft_service.h"
#include "fake_backend.h"
#include "inventory_registration.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// A purchase counter for the view tests: the fake backend, the root context
/// with the phone link, no drafts stored, and the sticker dialog recorded.
struct PurchaseDesk {
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    QList<QList<ReceivedLabel>> stickerDialogs;

    // One answer serves both listing and ensuring a distributor: the list and a single id with its
    // name stand side by side. The id stays 3 whatever the name. The name goes in unescaped, so it
    // must not contain a quote or a backslash.
    static QByteArray distributorAnswer(const char *ensuredName = "Acme Pharma")
    {
        return QByteArray(R"({"success":true,"distributors":[{"distributor_id":3,"name":"Acme Pharma"},)"
                          R"({"distributor_id":4,"name":"Bharat Drug House"}],"distributor_id":3,"name":")")
            + ensuredName + "\"}";
    }

    PurchaseDesk()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        AppContext::setInstance(&context);
        registerInventory(context);
        backend.on("POST", QStringLiteral("/distributors.php"), FakeBackend::Reply::json(distributorAnswer()));
        backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply::json(
                QByteArray(R"({"success":true,"found":false,"items":[],"suggestions":[],"bills":[]})")));
        // The reply is fixed at two imported rows with ids 11 and 12, however many a test sends.
        backend.on("POST", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"imported":2,"purchase_ids":[11,12]})")));
        ToastCard::setTimeScaleForTesting(20);
        // The hook holds a pointer to this desk, so the destructor has to clear it and the desk
        // must stay where it was built.
        PurchaseEditor::setStickerDialogHook(
            [this](QWidget *, const QList<ReceivedLabel> &labels) { stickerDialogs.append(labels); });
        // Removed here as well as in the destructor, because a run that broke off could have left
        // a draft for this test to pick up.
        QFile::remove(DraftService::preferencesPath());
    }
    ~PurchaseDesk()
    {
        // A toast left on screen would turn up in toastTexts() of the next test.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        PurchaseEditor::setStickerDialogHook({});
        QFile::remove(DraftService::preferencesPath());
        AppContext::setInstance(nullptr);
    }

    /// Requests to "/bulk_inventory.php" of one action (query for GET, body for POST).
    QList<FakeBackend::Request> inventory(const char *action) const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/bulk_inventory.php"))) {
            // A request without an action gives an empty string here and so matches no named
            // action.
            const QString a = r.method == "GET" ? r.query(QStringLiteral("action"))
                                                : r.json().value(QStringLiteral("action")).toString();
            if (a == QLatin1String(action))
                out.append(r);
        }
        return out;
    }
    QList<FakeBackend::Request> distributorCalls(const char *action) const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/distributors.php"))) {
            // Only the body is searched, so a request that carries its action in the query isn't
            // counted.
            if (r.json().value(QStringLiteral("action")).toString() == QLatin1String(action))
                out.append(r);
        }
        return out;
    }
};

inline QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

// Searches the whole tree below w, not just its direct children, and returns null when no object
// has both the name and the type.
template <typename T> T *child(QObject *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

/// Types into a field of a card (or any widget) key by key, replacing what it held.
inline void typeInto(QWidget *parent, const char *field, const QString &text)
{
    auto *f = child<QLineEdit>(parent, field);
    // QVERIFY2 only leaves this helper: the test is marked as failed, but its next lines still
    // run.
    QVERIFY2(f, field);
    f->setFocus();
    f->selectAll();
    // Backspace deletes the selected text. It is what empties the field when text is empty, since
    // keyClicks then sends nothing.
    if (!f->text().isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

// Sends the events straight to the target, whether or not it has the focus, and can mark them as
// auto-repeat to imitate a key held down. The events carry no text, so this suits keys such as
// Enter or Escape, not typing.
inline void pressKey(QWidget *target, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
}

/// The modal dialog of that object name once it is open.
template <typename T = QDialog> T *waitForDialog(const char *name, int timeoutMs = 3000)
{
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Only the active modal widget is looked at, so a dialog covered by another modal one
            // isn't found. The result stays null if the time runs out, and callers have to check
            // it.
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (w && w->objectName() == QLatin1String(name))
                found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

/// The label and value lines of the open save summary ("Medicines=2 item(s)").
inline QStringList summaryLines(QDialog *dialog)
{
    QStringList out;
    for (QLabel *l : dialog->findChildren<QLabel *>()) {
        if (l->objectName().startsWith(QLatin1String("summary_")))
            out.append(l->objectName().mid(8) + QLatin1Char('=') + l->text());
    }
    return out;
}
