/*
 * Checks what a form is told, and which toasts appear, when it saves through EntryFormSend. The
 * answers are ready-made futures, resolved or failed, so no server takes part. Each callback adds
 * its name to told, which lets a test compare both which callbacks ran and in what order, while
 * starts counts how often the request was really begun. The sender still finishes through the
 * event loop, so the tests wait for isSending() to drop before they compare.
 */
#include "entry_form_send.h"
#include "test_platform.h"
#include "toast_card.h"
#include "write_sender.h"

#include <QMessageBox>
#include <QTest>

#include <memory>

namespace
{

const WriteWording kWording { QStringLiteral("the bill"), QStringLiteral("stored"), QStringLiteral("Bills"),
    QStringLiteral("saving"), QStringLiteral("Request failed") };

QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

// Finds visible QMessageBox windows only; a question asked in another kind of dialog would go
// unnoticed.
bool questionOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

class TestEntryFormSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> form;
    // A child of form, freed with it in cleanup().
    WriteSender *sender = nullptr;
    /// What the form was told, in order.
    QStringList told;
    int starts = 0;

    /// Sends `request`, its start answering `answer`.
    void send(const QByteArray &request, const Future<QJsonObject> &answer, const QString &refusedFallback)
    {
        EntryFormSend::send(sender, form.get(), request,
            [this, answer] {
                // Counted when the sender runs the start, not when send() is called, so a save
                // held back by a question would not raise it. The answer is captured by value
                // because the start may run after send() has returned.
                ++starts;
                return answer;
            },
            { .doneText = [](const QJsonObject &) { return QStringLiteral("Bill stored"); },
                .done = [this](const QJsonObject &) { told.append(QStringLiteral("done")); },
                .unknown = [this] { told.append(QStringLiteral("unknown")); },
                .reopen = [this] { told.append(QStringLiteral("reopen")); },
                .refusedFallback = refusedFallback });
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ToastCard::setTimeScaleForTesting(20);
        form = std::make_unique<QWidget>();
        form->resize(600, 400);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        sender = new WriteSender(form.get(), kWording);
        // Qt Test runs all slots on one object, so members keep their values from the test before
        // unless they are reset here.
        told.clear();
        starts = 0;
    }
    void cleanup()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        form.reset();
        env.reset();
    }

    void done_isTheFormsToFinish()
    {
        send("bill-1", Future<QJsonObject>::resolved(WriteSender::doneAnswer()), QString());
        QTRY_VERIFY(!sender->isSending());
        // Success calls done alone; the form is not reopened.
        QCOMPARE(told, QStringList { QStringLiteral("done") });
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("Bill stored") });
    }

    void refusal_showsItsMessage_thenReopens_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server's message") << "Invoice already stored"
                                          << "Save failed"
                                          << "Invoice already stored";
        // An empty message counts as none, so the fallback is shown in its place.
        QTest::newRow("no message, fallback") << ""
                                              << "Save failed"
                                              << "Save failed";
        QTest::newRow("message, no fallback") << "Out of stock"
                                              << ""
                                              << "Out of stock";
    }
    void refusal_showsItsMessage_thenReopens()
    {
        QFETCH(QString, message);
        QFETCH(QString, fallback);
        QFETCH(QString, shown);
        // A plain ApiException is a refusal: the outcome is known, so the form is reopened without
        // a call to unknown.
        send("bill-1", Future<QJsonObject>::failed(ApiException(message)), fallback);
        QTRY_VERIFY(!sender->isSending());
        QCOMPARE(told, QStringList { QStringLiteral("reopen") });
        QCOMPARE(toastTexts(), QStringList { shown });
    }

    void unknown_tellsTheFormBeforeItReopens()
    {
        // Here it is open whether the bill was stored. The form must hear that first, so that it
        // can take it into account before it lets the user edit again.
        send("bill-1", Future<QJsonObject>::failed(ApiException::unknown(QStringLiteral("Timed out"))), QString());
        QTRY_VERIFY(!sender->isSending());
        QCOMPARE(told, (QStringList { QStringLiteral("unknown"), QStringLiteral("reopen") }));
    }

    void sameSaveAfterUnknown_goesWithoutAskingAgain()
    {
        // The form's confirmation asked already; a second question would ask twice.
        send("bill-1", Future<QJsonObject>::failed(ApiException::unknown(QStringLiteral("Timed out"))), QString());
        QTRY_VERIFY(!sender->isSending());
        // Carries the same request bytes, "bill-1", which is what makes it the same save as the
        // one before.
        send("bill-1", Future<QJsonObject>::resolved(WriteSender::doneAnswer()), QString());
        QVERIFY(!questionOpen());
        // Two starts show that the second save really went out and was not silently dropped as a
        // repeat.
        QTRY_COMPARE(starts, 2);
        // Only the last entry is compared, as told still holds unknown and reopen from the first
        // attempt.
        QTRY_COMPARE(told.last(), QStringLiteral("done"));
    }
};

QTEST_MAIN(TestEntryFormSend)
#include "test_entry_form_send.moc"
