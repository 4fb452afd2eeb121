#pragma once

#include "fake_backend.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

/// The ways a backend answers a write, for the tables of the view tests,
/// and the clerk's ways of trying to leave a dialog while it saves.
namespace WriteAnswers
{

/// What the view must make of an answer.
enum class Expect { done, refused, unknown };

/// The refusal's text in `addRows`.
inline const QString kRefusal = QStringLiteral("Refused by the server");

/// The client's time-out while the tests' "no answer in time" row runs: the
/// backend answers only after it.
constexpr int kTimeoutMs = 600;

inline FakeBackend::Reply page(int status, const QByteArray &body)
{
    FakeBackend::Reply r;
    r.status = status;
    r.contentType = QByteArray("text/html; charset=UTF-8");
    r.body = body;
    return r;
}

/// One way of answering a write.
struct Way
{
    QByteArray name;
    FakeBackend::Reply reply;
    Expect expect;
};

/// The ways, where `doneJson` is the backend's answer to a stored write;
/// every way but the refusal stores it too and then answers badly.
inline QList<Way> ways(const QByteArray &doneJson)
{
    QByteArray asText = doneJson;
    asText.replace(R"("success":true)", R"("success":"true")");
    FakeBackend::Reply dropped;
    dropped.drop = true;
    FakeBackend::Reply late = FakeBackend::Reply::json(doneJson);
    late.delayMs = kTimeoutMs * 3;
    return {
        {"done", FakeBackend::Reply::json(doneJson), Expect::done},
        {"refused",
            FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":")") + kRefusal.toUtf8() + "\"}"),
            Expect::refused},
        {"PHP warning before the stored JSON",
            page(200, "<br />\n<b>Warning</b>:  Undefined array key \"note\" in <b>/api/app/x.php</b> on line "
                      "<b>12</b><br />\n" + doneJson),
            Expect::unknown},
        {"success as a text", FakeBackend::Reply::json(asText), Expect::unknown},
        {"dropped after storing", dropped, Expect::unknown},
        {"no answer in time", late, Expect::unknown},
        {"500 HTML page after storing",
            page(500, "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server "
                      "Error</h1></body></html>"),
            Expect::unknown},
    };
}

/// The answers that say nothing of the backend's own: a body the client
/// fills in itself (empty, a bare array) and a gateway's answer after it
/// gave up on the backend, which may have stored the write all the same.
/// None of them is ever done.
inline QList<Way> silentWays()
{
    FakeBackend::Reply gatewayTimeout;
    gatewayTimeout.status = 504;
    gatewayTimeout.contentType.reset();
    return {
        {"empty 200", FakeBackend::Reply::json(QByteArray()), Expect::unknown},
        {"bare empty array", FakeBackend::Reply::json(QByteArray("[]")), Expect::unknown},
        {"bare array of numbers", FakeBackend::Reply::json(QByteArray("[1, 2, 3]")), Expect::unknown},
        {"502 with a refusal from the gateway", FakeBackend::Reply::json(QByteArray(R"({"success":false})"), 502),
            Expect::unknown},
        {"503 HTML page",
            page(503, "<html><head><title>503 Service Unavailable</title></head><body><h1>Service "
                      "Unavailable</h1></body></html>"),
            Expect::unknown},
        {"504 without a body", gatewayTimeout, Expect::unknown},
    };
}

/// Every way: the backend's own answers of `ways` and the silent ones.
inline QList<Way> allWays(const QByteArray &doneJson)
{
    return ways(doneJson) + silentWays();
}

/// Adds the columns "reply" (FakeBackend::Reply) and "expect" (int, an
/// Expect) and one row per way.
inline void addRows(const QByteArray &doneJson)
{
    QTest::addColumn<FakeBackend::Reply>("reply");
    QTest::addColumn<int>("expect");
    for (const Way &w : allWays(doneJson))
        QTest::newRow(w.name.constData()) << w.reply << int(w.expect);
}

/// Esc to the focused widget, a click on the window behind, the close button.
/// True when the dialog is still open after all three.
inline bool triesToLeaveFail(QDialog *dialog)
{
    QPointer<QDialog> d(dialog);
    QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(focus, Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (!d || !d->isVisible())
        return false;
    if (QWidget *window = d->parentWidget() ? d->parentWidget()->window() : nullptr) {
        if (auto *barrier = window->findChild<QWidget *>(QStringLiteral("outsideClickBarrier")))
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
    }
    QCoreApplication::processEvents();
    if (!d || !d->isVisible())
        return false;
    d->close();
    QCoreApplication::processEvents();
    return d && d->isVisible();
}

} // namespace WriteAnswers

Q_DECLARE_METATYPE(FakeBackend::Reply)
