#include "confirm_question.h"
#include "modal_hold.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace
{

/// A window with a content widget that an answer may replace, and a view inside it.
struct Screen {
    Screen()
    {
        window.resize(600, 400);
        content = new QWidget(&window);
        view = new QWidget(content);
        window.show();
    }
    QWidget window;
    QPointer<QWidget> content;
    QPointer<QWidget> view;
};

QMessageBox *openQuestion()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

} // namespace

class TestModalHold : public QObject
{
    Q_OBJECT

private slots:
    // The content that held the view is deleted while the dialog runs its own
    // loop: the dialog lives on the window, and the asker gets no answer.
    void run_viewDeletedInTheDialogsLoop_answersNothing()
    {
        Screen screen;
        QPointer<QDialog> dialog = new QDialog(ModalHold::parentFor(screen.view));
        QCOMPARE(dialog->parentWidget(), &screen.window);
        bool heldWhileOpen = false;
        QTimer::singleShot(0, dialog, [&] {
            heldWhileOpen = ModalHold::isOpenOver(screen.content);
            screen.content->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog->accept();
        });
        QVERIFY(!ModalHold::run(dialog, screen.view));
        QVERIFY(heldWhileOpen);
        QVERIFY(screen.content.isNull());
        QVERIFY(dialog);
        delete dialog.data();
        QVERIFY(!ModalHold::isOpenOver(&screen.window));
    }

    void run_answersAcceptedOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void run_answersAcceptedOnlyWhenAccepted()
    {
        QFETCH(bool, accept);
        Screen screen;
        QPointer<QDialog> dialog = new QDialog(ModalHold::parentFor(screen.view));
        QTimer::singleShot(0, dialog, [&] { accept ? dialog->accept() : dialog->reject(); });
        QCOMPARE(ModalHold::run(dialog, screen.view), accept);
        delete dialog.data();
    }

    // What rebuilds a view waits for the dialogs open over it, a dialog over
    // such a dialog included, and runs once, with the latest rebuild asked for.
    void whenFree_waitsForTheLastDialogOverTheView()
    {
        Screen screen;
        auto *dialog = new QDialog(screen.view);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(ModalHold::isOpenOver(screen.view));
        QVERIFY(ModalHold::isOpenOver(screen.content));
        int first = 0;
        int second = 0;
        QVERIFY(ModalHold::deferWhileOpen(screen.content, [&first] { ++first; }));
        ModalHold::whenFree(screen.content, [&second] { ++second; });
        // A question over the dialog keeps the view held after the dialog's own close is asked.
        bool answered = false;
        askConfirmation(
            dialog, QStringLiteral("Send again?"), QStringLiteral("Not sure it went."), QStringLiteral("Send again"))
            .then(nullptr, [&answered](const bool &) { answered = true; });
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = openQuestion()));
        QCOMPARE(box->parentWidget(), static_cast<QWidget *>(dialog));
        QCoreApplication::processEvents();
        QCOMPARE(second, 0);
        box->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(answered);
        QCoreApplication::processEvents();
        QCOMPARE(second, 0);
        dialog->reject();
        QTRY_COMPARE(second, 1);
        QCOMPARE(first, 0);
        QVERIFY(!ModalHold::isOpenOver(screen.content));
        // Free: it runs at once.
        QVERIFY(!ModalHold::deferWhileOpen(screen.content, [&first] { ++first; }));
        ModalHold::whenFree(screen.content, [&first] { ++first; });
        QCOMPARE(first, 1);
    }

    // A dialog that closes on a click outside is no modal one, yet it hangs on
    // the view it came from all the same.
    void nonModalDialog_holdsTheViewItCameFrom()
    {
        Screen screen;
        auto *dialog = new QDialog(screen.view);
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        int runs = 0;
        ModalHold::whenFree(screen.content, [&runs] { ++runs; });
        QCOMPARE(runs, 0);
        dialog->hide();
        QTRY_COMPARE(runs, 1);
    }

    void whenFree_viewGone_runsNothing()
    {
        Screen screen;
        auto *dialog = new QDialog(&screen.window);
        dialog->open();
        ModalHold::mark(dialog, screen.view);
        int runs = 0;
        ModalHold::whenFree(screen.view, [&runs] { ++runs; });
        delete screen.content.data();
        dialog->reject();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        delete dialog;
    }

    // The question sits on the asker's window and is counted as open over the
    // asker; the asker going closes it unconfirmed.
    void question_onTheWindow_closesWhenTheAskerGoes()
    {
        Screen screen;
        std::optional<bool> answer;
        askConfirmation(screen.view, QStringLiteral("Start new bill?"), QStringLiteral("Clear the entries?"),
            QStringLiteral("Clear"))
            .then(nullptr, [&answer](const bool &a) { answer = a; });
        QPointer<QMessageBox> box;
        QTRY_VERIFY((box = openQuestion()));
        QCOMPARE(box->parentWidget(), &screen.window);
        QVERIFY(ModalHold::isOpenOver(screen.content));
        delete screen.content.data();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, false);
        QTRY_VERIFY(!box || !box->isVisible());
    }
};

QTEST_MAIN(TestModalHold)
#include "test_modal_hold.moc"
