/*
 * Drives a confirmation through steps that record their names and checks the order: hold comes
 * first, then a dialog, then send or release by its answer. If the same request was sent before
 * and its outcome is unknown, a message box comes between hold and the dialog, and declining it
 * goes straight to release. Each test has its own fake backend, shown view, sender and
 * confirmation.
 */
#include "api_service.h"
#include "fake_backend.h"
#include "save_confirmation.h"
#include "test_platform.h"
#include "toast_card.h"
#include "write_sender.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace
{

// Searches the top-level widgets, as begin() hands no pointer to the box back to the test. The
// visibility check passes over a box that was closed but still exists. Null means no question is
// open, which changedRequest_confirmsWithoutAsking() relies on.
QMessageBox *openQuestion()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestSaveConfirmation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<QWidget> view;
    WriteSender *sender = nullptr;
    SaveConfirmation *confirmation = nullptr;
    QStringList steps;
    // Turns null when the dialog is destroyed, so a test can still read it after the dialog
    // closes.
    QPointer<QDialog> shown;

    // The dialog step also makes a real window, for the test to accept or reject. It is a child of
    // view, so cleanup() destroys it if a failed test leaves it open.
    SaveConfirmation::Steps recording()
    {
        return { .hold = [this] { steps.append(QStringLiteral("hold")); },
            .dialog =
                [this] {
                    steps.append(QStringLiteral("confirm"));
                    shown = new QDialog(view.get());
                    return shown.data();
                },
            .send = [this] { steps.append(QStringLiteral("send")); },
            .release = [this] { steps.append(QStringLiteral("release")); } };
    }

    /// Leaves `request` with an unknown outcome, so that sending it again asks first.
    void sendWithUnknownOutcome(const QByteArray &request)
    {
        // The value of success is a string here, not a JSON boolean; the last check below confirms
        // that the sender takes this reply as an unknown outcome.
        backend->queue(
            "POST", QStringLiteral("/note.php"), FakeBackend::Reply::json(QByteArray(R"({"success":"true"})")));
        sender->send(request,
            [] { return ApiService::instance().post(QStringLiteral("/note.php"), OrderedJson::object({})); }, {});
        QTRY_VERIFY(!sender->isSending());
        QVERIFY(sender->wouldAsk(request));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        ToastCard::setTimeScaleForTesting(20);
        view = std::make_unique<QWidget>();
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        sender = new WriteSender(view.get(),
            { QStringLiteral("the note"), QStringLiteral("stored"), QStringLiteral("Notes"), QStringLiteral("saving"),
                QStringLiteral("Save failed") });
        confirmation = new SaveConfirmation(sender, view.get());
        // One test object serves every test and data row, so entries from the previous run would
        // otherwise stay at the front of the list.
        steps.clear();
    }
    void cleanup()
    {
        // Toasts and a question left open by a failed test are closed before the view goes, so
        // that the next test's openQuestion() does not find an old box.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        if (QMessageBox *box = openQuestion())
            box->reject();
        view.reset();
        ApiService::instance().resetForTesting();
        backend.reset();
        env.reset();
    }

    void confirmation_sendsOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("accepted") << true << QStringList { "hold", "confirm", "send" };
        QTest::newRow("cancelled") << false << QStringList { "hold", "confirm", "release" };
    }
    void confirmation_sendsOnlyWhenAccepted()
    {
        QFETCH(bool, accept);
        QFETCH(QStringList, expected);
        // begin() returns while the dialog is still open, with two steps recorded; accepting or
        // rejecting it adds the third before accept() or reject() returns.
        confirmation->begin("note", recording());
        QCOMPARE(steps, (QStringList { "hold", "confirm" }));
        QVERIFY(confirmation->isConfirming());
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::WindowModal);
        accept ? shown->accept() : shown->reject();
        QCOMPARE(steps, expected);
        QVERIFY(!confirmation->isConfirming());
        QTRY_VERIFY(!shown); // deleted on close
    }

    void unknownOutcome_asksBeforeTheConfirmation_data()
    {
        QTest::addColumn<bool>("again");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("send again") << true << QStringList { "hold", "confirm" };
        QTest::newRow("keep unsent") << false << QStringList { "hold", "release" };
    }
    void unknownOutcome_asksBeforeTheConfirmation()
    {
        QFETCH(bool, again);
        QFETCH(QStringList, expected);
        sendWithUnknownOutcome("note");
        confirmation->begin("note", recording());
        QTRY_VERIFY(openQuestion());
        // The dialog step waits for the answer to the question, but the confirmation already
        // counts as running.
        QCOMPARE(steps, QStringList { "hold" });
        QVERIFY(confirmation->isConfirming());
        // Agreeing leads on to the dialog, so isConfirming() stays true; Escape runs release and
        // ends the confirmation. That is why the last check can compare it with again.
        if (again)
            openQuestion()->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        else
            QTest::keyClick(openQuestion(), Qt::Key_Escape);
        QTRY_COMPARE(steps, expected);
        QCOMPARE(confirmation->isConfirming(), again);
    }

    void changedRequest_confirmsWithoutAsking()
    {
        sendWithUnknownOutcome("note");
        // The unknown outcome belongs to the request's content: "another note" differs from
        // "note", so the dialog follows hold at once.
        confirmation->begin("another note", recording());
        QVERIFY(!openQuestion());
        QCOMPARE(steps, (QStringList { "hold", "confirm" }));
    }
};

QTEST_MAIN(TestSaveConfirmation)
#include "test_save_confirmation.moc"
