/*
 * Opens a dialog through openForAcceptance and checks that the future it returns stays pending
 * while the dialog is open, then finishes with the right answer for each way of closing. A closed
 * dialog must also delete itself, which the QPointer makes visible.
 */
#include "outside_click_closer.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

/// A dialog opened for a yes or no: only an accepted dialog answers yes.
class TestOutsideClickCloser : public QObject
{
    Q_OBJECT

private slots:
    void openForAcceptance_data()
    {
        QTest::addColumn<int>("close");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << 0 << true;
        QTest::newRow("rejected") << 1 << false;
        QTest::newRow("a click beside it") << 2 << false;
    }
    void openForAcceptance()
    {
        QFETCH(int, close);
        QFETCH(bool, accepted);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDialog> dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(200, 100);
        // The leading :: is needed, because the test slot of the same name hides the free function
        // inside this class.
        const Future<bool> answer = ::openForAcceptance(dialog.data());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(!answer.isFinished());
        // The third way clicks the barrier widget near the far corner of the 600 by 400 window,
        // away from the 200 by 100 dialog.
        if (close == 0)
            dialog->accept();
        else if (close == 1)
            dialog->reject();
        else
            QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("outsideClickBarrier")), Qt::LeftButton, {},
                QPoint(590, 390));
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.value(), accepted);
        QTRY_VERIFY(!dialog);
    }
};

QTEST_MAIN(TestOutsideClickCloser)
#include "test_outside_click_closer.moc"
