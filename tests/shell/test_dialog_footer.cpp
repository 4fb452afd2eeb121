/*
 * Tests a dialog's Cancel and action buttons, both at rest and while a save is under way, against
 * a fake server. A click on the action button makes the WriteSender post through ApiService;
 * success accepts the dialog, while a refusal leaves it open. init() has to point ApiService at
 * the fake server before anything is sent. The dialog deletes itself on closing, so the tests see
 * that it closed by the QPointer turning null and read the result from finishedWith.
 */
#include "api_service.h"
#include "busy_spinner.h"
#include "dialog_footer.h"
#include "fake_backend.h"
#include "outside_click_closer.h"
#include "test_platform.h"
#include "toast_card.h"
#include "write_answers.h"
#include "write_sender.h"

#include <QDialog>
#include <QVBoxLayout>
#include <QTest>

namespace
{

const QString kPath = QStringLiteral("/note.php");

/// A dialog that saves one note through its footer.
class NoteDialog final : public QDialog
{
public:
    explicit NoteDialog(QWidget *parent)
        : QDialog(parent)
        , footer(new DialogFooter(this, QStringLiteral("Save"), QStringLiteral("saveButton")))
        , sender(new WriteSender(this,
              { QStringLiteral("the note"), QStringLiteral("stored"), QStringLiteral("Notes"), QStringLiteral("saving"),
                  QStringLiteral("Save failed") }))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(footer);
        // Ties the buttons' lock to the sender's state, so the click handler below neither
        // disables nor restores anything.
        footer->holdWhileSending(sender);
        connect(footer->actionButton(), &QPushButton::clicked, this, [this] {
            WriteSender::Steps steps;
            // Runs on success only, which is why a refused save keeps the dialog and its content.
            steps.done = [this](const QJsonObject &) { accept(); };
            sender->send(
                "note", [] { return ApiService::instance().post(kPath, OrderedJson::object({})); }, steps);
        });
    }
    DialogFooter *footer;
    WriteSender *sender;
};

} // namespace

class TestDialogFooter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<QWidget> window;
    QPointer<NoteDialog> dialog;
    // -1 means not finished yet, as QDialog's own codes are 0 for Rejected and 1 for Accepted.
    int finishedWith = -1;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        ToastCard::setTimeScaleForTesting(20);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        dialog = new NoteDialog(window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        finishedWith = -1;
        // The code is copied out here because the dialog no longer exists by the time a test
        // compares it.
        connect(dialog, &QDialog::finished, this, [this](int code) { finishedWith = code; });
        openClosingOnClickOutside(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
    void cleanup()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        // Null if the test closed the dialog, and then this does nothing. Otherwise the dialog
        // must go before its parent window and the fake server it talks to.
        delete dialog;
        window.reset();
        ApiService::instance().resetForTesting();
        backend.reset();
        env.reset();
    }

    void cancel_rejectsTheDialog()
    {
        QPushButton *cancel = dialog->footer->cancelButton();
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(cancel->property("variant").toString(), QStringLiteral("text"));
        // An auto-default button in a QDialog is pressed by Enter, so both have that switched off.
        QVERIFY(!cancel->autoDefault() && !dialog->footer->actionButton()->autoDefault());
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Deletion on close is deferred to the event loop, hence the polling.
        QTRY_VERIFY(!dialog);
        QCOMPARE(finishedWith, int(QDialog::Rejected));
    }

    void whileSaving_theDialogIsLocked_andTheAnswerReleasesIt()
    {
        FakeBackend::Reply refusal = FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":"No"})"));
        // Keeps the request in flight while the locked state is checked below.
        refusal.delayMs = 300;
        backend->on("POST", kPath, refusal);
        BusyButton *save = dialog->footer->actionButton();
        QPushButton *cancel = dialog->footer->cancelButton();
        auto *spinner = dialog->findChild<BusySpinner *>(QStringLiteral("saveSpinner"));
        QVERIFY(spinner);
        QCOMPARE(spinner->parentWidget(), save);
        QVERIFY(!spinner->isVisible());

        // click() runs the handler before it returns, so the lock must already hold on the next
        // line without any waiting.
        save->click();
        QVERIFY(!save->isEnabled());
        QVERIFY(!cancel->isEnabled());
        QVERIFY(save->text().isEmpty());
        QVERIFY(spinner->isVisible());
        // The ways of leaving the dialog must fail too, not just the disabled Cancel button.
        QVERIFY(WriteAnswers::triesToLeaveFail(dialog));

        QTRY_VERIFY(!dialog->sender->isSending());
        QVERIFY(dialog->isVisible());
        QVERIFY(save->isEnabled());
        QVERIFY(cancel->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Save"));
        QVERIFY(!spinner->isVisible());
        // The refusal ends the save; it is not sent a second time.
        QCOMPARE(backend->requestsTo(kPath).size(), 1);
        // Free again: Esc leaves.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QCOMPARE(finishedWith, int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestDialogFooter)
#include "test_dialog_footer.moc"
