#pragma once

// How a clinic view must end a write that the backend answered one of the
// ways of WriteAnswers::addRows, checked through its real controls.

#include "toast_card.h"
#include "write_answers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace WriteOutcomeCheck
{

inline QStringList toasts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

inline void dismissToasts()
{
    for (ToastCard *t : ToastCard::visibleToasts())
        t->dismiss();
}

/// The sender's question before a second try of the same request.
inline QMessageBox *sendAgainQuestion()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && box->text() == QLatin1String("Send again?"))
            return box;
    }
    return nullptr;
}

/// One write path of a view, as the table drives it.
struct Path {
    /// The clerk's press of the send control, with any confirmation of the view's own answered yes.
    std::function<void()> press;
    /// Requests the backend received for the write.
    std::function<int()> sent;
    /// True once no write of the view is on its way.
    std::function<bool()> idle;
    /// Requests that reload the list which would show the write.
    std::function<int()> reloads;
    /// The form as the clerk left it, still there.
    std::function<bool()> formKept;
    /// After "Send again" was chosen: the view's own steps before the request goes, if any.
    std::function<void()> afterSendAgain;
    /// Empty when the view leaves the success message to its caller.
    QString doneToast;
    QString refusalToast;
    QString unknownToast;
};

/// After the first press: exactly one request and the message; a refusal
/// may go again at once, an unknown outcome reloads and asks before a second
/// send, Enter and Esc sending nothing. False with a message on the first miss.
inline bool check(WriteAnswers::Expect expect, const Path &p, int reloadsBefore)
{
    auto fail = [](const char *what) {
        qWarning("%s", what);
        return false;
    };
    if (!QTest::qWaitFor([&] { return p.sent() >= 1; }, TestWait::acrossProcessMs)
        || !QTest::qWaitFor(p.idle, TestWait::acrossProcessMs))
        return fail("the write did not end");
    QTest::qWait(50);
    if (p.sent() != 1)
        return fail("not exactly one request");
    switch (expect) {
    case WriteAnswers::Expect::done:
        if (!p.doneToast.isEmpty()
            && !QTest::qWaitFor([&] { return toasts().contains(p.doneToast); }, TestWait::acrossProcessMs))
            return fail("no success toast");
        return true;
    case WriteAnswers::Expect::refused:
        if (!QTest::qWaitFor([&] { return toasts().contains(p.refusalToast); }, TestWait::acrossProcessMs))
            return fail("no refusal toast");
        if (!p.formKept())
            return fail("the form was lost after a refusal");
        dismissToasts();
        p.press();
        if (sendAgainQuestion())
            return fail("a refused request was asked about");
        if (!QTest::qWaitFor([&] { return p.sent() == 2; }, TestWait::acrossProcessMs)
            || !QTest::qWaitFor(p.idle, TestWait::acrossProcessMs))
            return fail("a refused request could not go again");
        return true;
    case WriteAnswers::Expect::unknown:
        break;
    }
    if (!QTest::qWaitFor([&] { return toasts().contains(p.unknownToast); }, TestWait::acrossProcessMs))
        return fail("no unknown-outcome toast");
    if (!p.formKept())
        return fail("the form was lost after an unknown outcome");
    if (!QTest::qWaitFor([&] { return p.reloads() > reloadsBefore; }, TestWait::acrossProcessMs))
        return fail("the list that would show the write was not reloaded");
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        dismissToasts();
        p.press();
        if (!QTest::qWaitFor([] { return sendAgainQuestion() != nullptr; }, TestWait::acrossProcessMs))
            return fail("the same request went again without asking");
        QTest::keyClick(sendAgainQuestion(), key);
        if (!QTest::qWaitFor([] { return sendAgainQuestion() == nullptr; }, TestWait::acrossProcessMs))
            return fail("the question stayed");
        QTest::qWait(150);
        if (p.sent() != 1 || !p.idle())
            return fail("Enter or Esc sent the request again");
        if (!p.formKept())
            return fail("the form was lost after the question");
    }
    p.press();
    if (!QTest::qWaitFor([] { return sendAgainQuestion() != nullptr; }, TestWait::acrossProcessMs))
        return fail("no question on the third press");
    sendAgainQuestion()->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
    if (p.afterSendAgain)
        p.afterSendAgain();
    if (!QTest::qWaitFor([&] { return p.sent() == 2; }, TestWait::acrossProcessMs)
        || !QTest::qWaitFor(p.idle, TestWait::acrossProcessMs))
        return fail("a confirmed second try was not sent");
    return true;
}

} // namespace WriteOutcomeCheck
