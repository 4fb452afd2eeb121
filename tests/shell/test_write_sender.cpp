/*
 * Runs a small save dialog against a fake server and checks what the user sees after a stored,
 * refused or unclear answer. A click on Save goes through the sender to the API service and on to
 * the backend, and the tests read back the request count, the toasts and the state of the dialog.
 * An unclear answer matters most: repeating the same text must then ask first, while changed text
 * goes out at once. Setup and teardown run around each data row, because the API service is shared
 * by the whole process.
 */
#include "api_service.h"
#include "fake_backend.h"
#include "outside_click_closer.h"
#include "test_platform.h"
#include "toast_card.h"
#include "write_answers.h"
#include "write_sender.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>

using WriteAnswers::Expect;

namespace
{

// The first three texts surface in the toast for an unclear answer: "the note may have been
// stored. Check Notes before saving again."
const WriteWording kWording{QStringLiteral("the note"), QStringLiteral("stored"), QStringLiteral("Notes"),
    QStringLiteral("saving"), QStringLiteral("Save failed")};

/// The smallest dialog that saves through the sender: one field, one button.
class NoteDialog final : public QDialog
{
public:
    explicit NoteDialog(QWidget *parent)
        : QDialog(parent)
        , sender(new WriteSender(this, kWording))
    {
        auto *layout = new QVBoxLayout(this);
        field = new QLineEdit(QStringLiteral("first"), this);
        save = new QPushButton(QStringLiteral("Save"), this);
        layout->addWidget(field);
        layout->addWidget(save);
        // Both widgets are locked during a send, so neither a second click nor an edit can slip in
        // before the answer.
        sender->holdWhileSending({save, field});
        sender->holdOpen(this);
        connect(save, &QPushButton::clicked, this, [this] {
            // The text is read once per click and captured by value, so the body given to the
            // sender and the note that is posted cannot differ.
            const QByteArray body = field->text().toUtf8();
            sender->send(
                body,
                [body] {
                    return ApiService::instance().post(
                        QStringLiteral("/note.php"), OrderedJson::object({{QStringLiteral("note"), QString::fromUtf8(body)}}));
                },
                {.doneText = [](const QJsonObject &) { return QStringLiteral("Note saved"); },
                    .done = [this](const QJsonObject &) { accept(); },
                    .reload = [this] { ++reloads; }});
        });
    }
    WriteSender *sender;
    QLineEdit *field;
    QPushButton *save;
    // Counts reload calls: an unclear answer must cause one, a refusal none.
    int reloads = 0;
};

QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

// Returns null when no message box is visible, so tests can poll it both for a question appearing
// and for it going away.
QMessageBox *openQuestion()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestWriteSender : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<QWidget> window;
    // Becomes null when the dialog is deleted, which is how the tests recognise that it has
    // closed.
    QPointer<NoteDialog> dialog;

    int notesSent() const { return int(backend->requestsTo(QStringLiteral("/note.php")).size()); }

    void openDialog()
    {
        dialog = new NoteDialog(window.get());
        // Without this attribute an accepted dialog would only hide, and the waits for a null
        // pointer would time out.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        openClosingOnClickOutside(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }

    // Plays one failing save to its end. Waiting for the sender to fall idle makes the next click
    // a new attempt, not a click on a locked button.
    void failOnce(const FakeBackend::Reply &reply)
    {
        backend->queue("POST", QStringLiteral("/note.php"), reply);
        dialog->save->click();
        QTRY_VERIFY(!dialog->sender->isSending());
    }

private slots:
    // The backend has to exist before its address is given to the service, and the parent window
    // before the dialog.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        ToastCard::setTimeScaleForTesting(20);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        openDialog();
    }
    // Takes things down in dependency order: an open question first, then the dialog before the
    // window that is its parent, and the service's settings before the backend they point to.
    // Deleting a dialog that already closed is harmless, since the pointer is null by then.
    void cleanup()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        if (QMessageBox *box = openQuestion())
            box->reject();
        delete dialog;
        window.reset();
        ApiService::instance().resetForTesting();
        backend.reset();
        env.reset();
    }

    void answer_isSentOnceAndShown_data() { WriteAnswers::addRows(QByteArray(R"({"success":true,"id":3})")); }
    void answer_isSentOnceAndShown()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        backend->on("POST", QStringLiteral("/note.php"), reply);
        dialog->save->click();
        // Checked without waiting: the lock must be in place when the click returns, not when the
        // request arrives.
        QVERIFY(!dialog->save->isEnabled());
        // The null check comes first because a successful save deletes the dialog together with
        // its sender.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->sender->isSending(), TestWait::acrossProcessMs);
        QCOMPARE(notesSent(), 1);
        switch (Expect(expect)) {
        case Expect::done:
            QTRY_VERIFY(!dialog);
            QCOMPARE(toastTexts(), QStringList{QStringLiteral("Note saved")});
            return;
        case Expect::refused:
            QCOMPARE(toastTexts(), QStringList{WriteAnswers::kRefusal});
            QCOMPARE(dialog->reloads, 0);
            break;
        case Expect::unknown:
            QCOMPARE(toastTexts(),
                QStringList{QStringLiteral("No clear answer from the server: the note may have been stored. "
                                           "Check Notes before saving again.")});
            QCOMPARE(dialog->reloads, 1);
            break;
        }
        // Reached by refused and unclear answers only; in both, the dialog stays open with its
        // text kept and can be used again.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->field->text(), QStringLiteral("first"));
        QVERIFY(dialog->save->isEnabled());
    }

    // A refusal is a clear answer that nothing was stored, so repeating the same text needs no
    // question. Two requests are expected, the refused one and its repeat.
    void refusal_sendsAgainWithoutAsking()
    {
        failOnce(FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":"No"})")));
        backend->on("POST", QStringLiteral("/note.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        dialog->save->click();
        QVERIFY(!openQuestion());
        QTRY_VERIFY(!dialog);
        QCOMPARE(notesSent(), 2);
    }

    void unknown_sameRequestAsksFirst_data()
    {
        QTest::addColumn<int>("key");
        // Total requests including the dropped first one: 1 means the repeat was held back, 2 that
        // it went out.
        QTest::addColumn<int>("sent");
        QTest::newRow("Enter keeps it unsent") << int(Qt::Key_Return) << 1;
        QTest::newRow("Esc keeps it unsent") << int(Qt::Key_Escape) << 1;
        // Key 0 stands for clicking the confirm button instead of pressing a key.
        QTest::newRow("Send again") << 0 << 2;
    }
    void unknown_sameRequestAsksFirst()
    {
        QFETCH(int, key);
        QFETCH(int, sent);
        FakeBackend::Reply dropped;
        dropped.drop = true;
        failOnce(dropped);
        backend->on("POST", QStringLiteral("/note.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        dialog->save->click();
        QTRY_VERIFY(openQuestion());
        QMessageBox *box = openQuestion();
        QCOMPARE(box->text(), QStringLiteral("Send again?"));
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(!openQuestion());
        // An unwanted repeat gets time to arrive here; otherwise a count of 1 would match at once
        // and hide it.
        QTest::qWait(100);
        QTRY_COMPARE(notesSent(), sent);
        if (sent == 1) {
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->field->text(), QStringLiteral("first"));
            // Still unsent, so the next press asks again.
            dialog->save->click();
            QTRY_VERIFY(openQuestion());
        } else {
            QTRY_VERIFY(!dialog);
        }
    }

    // Editing "first" to "second" makes it a different request, so the unclear fate of the earlier
    // one raises no question.
    void unknown_changedRequestSendsWithoutAsking()
    {
        failOnce(WriteAnswers::page(500, "<html>oops</html>"));
        backend->on("POST", QStringLiteral("/note.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        dialog->field->setText(QStringLiteral("second"));
        dialog->save->click();
        QVERIFY(!openQuestion());
        QTRY_VERIFY(!dialog);
        QCOMPARE(notesSent(), 2);
        QCOMPARE(backend->lastRequest().json().value(QStringLiteral("note")).toString(), QStringLiteral("second"));
    }

    void leaving_whileSaving_isRefused_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void leaving_whileSaving_isRefused()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        // Rows that answer at once are slowed to 300 ms so that the attempts to leave fall within
        // the save; rows with their own delay keep it.
        if (reply.delayMs == 0)
            reply.delayMs = 300;
        backend->on("POST", QStringLiteral("/note.php"), reply);
        dialog->save->click();
        // The attempts start only after the request has reached the server, so the save is
        // certainly under way.
        QVERIFY(backend->waitForRequestsTo(QStringLiteral("/note.php"), 1));
        QVERIFY(WriteAnswers::triesToLeaveFail(dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->sender->isSending(), TestWait::acrossProcessMs);
        QCOMPARE(notesSent(), 1);
        if (Expect(expect) == Expect::done) {
            QTRY_VERIFY(!dialog);
            QCOMPARE(toastTexts(), QStringList{QStringLiteral("Note saved")});
        } else {
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(toastTexts().size(), 1);
        }
    }

    // The counterpart to the refusal while saving: holding the dialog open must not outlast a
    // send. The dialog is opened a second time because Escape has already deleted the first.
    void leaving_whenIdle_stillCloses()
    {
        QTest::keyClick(dialog->field, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        openDialog();
        // The point near the barrier's corner is meant as a click outside the dialog.
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("outsideClickBarrier")), Qt::LeftButton, {},
            QPoint(3, 3));
        QTRY_VERIFY(!dialog);
    }
};

QTEST_MAIN(TestWriteSender)
#include "test_write_sender.moc"
