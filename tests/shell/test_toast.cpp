/*
 * Exercises toast cards through the public calls showSuccess, showError and showInfo, then reads
 * the result back from ToastCard::visibleToasts(). Each test starts with a fresh environment and
 * one shown window, whose child label serves as the usual context for a toast. Lifetimes run on
 * real timers, shortened in some tests by a static time scale that init and cleanup both put back
 * to 1.0. Cards can be destroyed while a test is still looking at them, so the tests that wait
 * hold them in QPointers. The last test covers contexts that have no window, where a SnackBar
 * appears instead.
 */
#include "snack_bar.h"
#include "test_platform.h"
#include "toast.h"
#include "toast_card.h"

#include <QDialog>
#include <QLabel>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

class TestToast : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> window;
    QWidget *inner = nullptr;

    // Finds the button by its object name, so renaming it in the card breaks the tests that click
    // it.
    static QToolButton *closeMark(ToastCard *toast) { return toast->findChild<QToolButton *>(QStringLiteral("toastClose")); }
    // Where a clerk can read a toast: the window's part on its screen (the
    // test window reaches past the offscreen screen's edge).
    QRect toastArea() const { return window->geometry().intersected(window->screen()->availableGeometry()); }

private slots:
    void init()
    {
        // The environment comes before any widget and is released last in cleanup, so the window
        // and its toasts live entirely inside it.
        env = std::make_unique<TestEnvironment>();
        ToastCard::setTimeScaleForTesting(1.0);
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 1000, 700);
        auto *layout = new QVBoxLayout(window.get());
        inner = new QLabel(QStringLiteral("a view"), window.get());
        layout->addWidget(inner);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // Toasts a test left open are closed here, because the next test counts visible toasts and
        // expects to start from none.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        window.reset();
        // Running the event loop for a moment lets deferred deletions finish while the environment
        // still exists.
        QTest::qWait(10);
        // The scale is static and would carry over into the next test.
        ToastCard::setTimeScaleForTesting(1.0);
        env.reset();
    }

    void kinds_haveTheirColourAndLifetime_data()
    {
        // The number only picks the call below: 0 is showSuccess, 1 is showError, anything else is
        // showInfo.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("seconds");
        QTest::newRow("success") << 0 << QColor(0x2E7D32) << 3;
        QTest::newRow("error") << 1 << QColor(0xC62828) << 4;
        QTest::newRow("info") << 2 << QColor(0x0F9D7A) << 2;
    }
    void kinds_haveTheirColourAndLifetime()
    {
        QFETCH(int, kind);
        QFETCH(QColor, color);
        QFETCH(int, seconds);
        // The markup must reach the clerk as typed, so both the label's text and its plain text
        // format are compared further down.
        const QString text = QStringLiteral("Saved <b>now</b>");
        if (kind == 0)
            showSuccess(inner, text);
        else if (kind == 1)
            showError(inner, text);
        else
            showInfo(inner, text);
        const auto toasts = ToastCard::visibleToasts();
        // A failed QCOMPARE returns from the test, so first() is not reached on an empty list.
        QCOMPARE(toasts.size(), 1);
        ToastCard *toast = toasts.first();
        QCOMPARE(toast->color(), color);
        QCOMPARE(toast->lifetimeSeconds(), seconds);
        // init set the scale to 1.0, so a 3 second toast must have an interval of exactly 3000 ms.
        QCOMPARE(toast->lifetimeIntervalMs(), seconds * 1000);
        auto *message = toast->findChild<QLabel *>(QStringLiteral("toastMessage"));
        QCOMPARE(message->text(), text);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QVERIFY(toast->isVisible());
        QVERIFY(toast->isWindow());
        QVERIFY(toast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(toast->testAttribute(Qt::WA_ShowWithoutActivating));

        // The card sits 16 px from the right and bottom edges of the window's
        // part on the screen.
        const QRect card = toast->cardGlobalRect();
        const QRect area = toastArea();
        QVERIFY(area != window->geometry()); // the case that tells the two apart
        // QRect::right() is the last pixel inside the rectangle, on both sides of the subtraction.
        // An area ending at x 799 needs a card ending at 783.
        QCOMPARE(area.right() - card.right(), 16);
        QCOMPARE(area.bottom() - card.bottom(), 16);
    }

    void windowWithinTheScreen_toastAtItsOwnCorner()
    {
        window->setGeometry(40, 30, 600, 400);
        // With the whole window on the screen, its own corner is the reference: the right edge is
        // 40 + 600 - 1 = 639, so the card must end at 623.
        QVERIFY(window->screen()->availableGeometry().contains(window->geometry()));
        showInfo(inner, QStringLiteral("Saved"));
        const auto toasts = ToastCard::visibleToasts();
        QCOMPARE(toasts.size(), 1);
        const QRect card = toasts.first()->cardGlobalRect();
        QCOMPARE(window->geometry().right() - card.right(), 16);
        QCOMPARE(window->geometry().bottom() - card.bottom(), 16);
    }

    void lifetimes_endInOrder()
    {
        ToastCard::setTimeScaleForTesting(0.15); // 300, 600 and 450 ms
        QElapsedTimer clock;
        clock.start();
        // Shown as success, error, info but expected to end as info, success, error, so the order
        // must come from each kind's lifetime and not from the order of the calls.
        showSuccess(inner, QStringLiteral("one"));
        showError(inner, QStringLiteral("two"));
        showInfo(inner, QStringLiteral("three"));
        QList<ToastCard *> toasts = ToastCard::visibleToasts();
        QCOMPARE(toasts.size(), 3);
        // A card that is destroyed sets its QPointer to null, which keeps the checks below valid
        // after its end.
        QPointer<ToastCard> success(toasts.at(0)), error(toasts.at(1)), info(toasts.at(2));
        QCOMPARE(success->cardGlobalRect().bottomRight(), info->cardGlobalRect().bottomRight()); // same spot

        // Either state counts as ended, since the card may be hidden first and destroyed later.
        QTRY_VERIFY(!info || !info->isVisible());
        // The limits sit 10 ms under the scaled lifetimes, leaving room for a timer that fires
        // slightly early.
        QVERIFY(clock.elapsed() >= 290);
        QVERIFY(success && success->isVisible());
        QVERIFY(error && error->isVisible());
        QTRY_VERIFY(!success || !success->isVisible());
        QVERIFY(clock.elapsed() >= 440);
        QVERIFY(error && error->isVisible());
        QTRY_VERIFY(!error || !error->isVisible());
        QVERIFY(clock.elapsed() >= 590);
        // Being hidden is not enough: all three cards must also be destroyed.
        QTRY_VERIFY(!success && !error && !info);
    }

    void closeMark_removesOnlyThatToast_andOnlyOnce()
    {
        // The lifetimes become 150 ms for success, 100 ms for info and 200 ms for error.
        ToastCard::setTimeScaleForTesting(0.05);
        showSuccess(inner, QStringLiteral("one"));
        showInfo(inner, QStringLiteral("two"));
        showError(inner, QStringLiteral("three"));
        QList<ToastCard *> toasts = ToastCard::visibleToasts();
        QCOMPARE(toasts.size(), 3);
        QPointer<ToastCard> middle(toasts.at(1));
        // The spy has to be connected before the click, as the signal is expected by the time the
        // click returns.
        QSignalSpy dismissed(middle.data(), &ToastCard::dismissed);
        QTest::mouseClick(closeMark(middle), Qt::LeftButton);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(ToastCard::visibleToasts().size(), 2);
        QVERIFY(!ToastCard::visibleToasts().contains(middle.data()));
        // Dismissing a card that is already closing must not emit the signal a second time. The
        // guard covers a card that is already gone.
        if (middle)
            middle->dismiss();
        QCOMPARE(dismissed.size(), 1);
        QTRY_VERIFY(ToastCard::visibleToasts().isEmpty()); // the others still leave on their own
        QTest::qWait(150); // the closed toast's lifetime passes without it returning
        QVERIFY(!middle);
    }

    void longMessage_wrapsWithinCardLimit()
    {
        showInfo(inner, QStringLiteral("Stock for Paracetamol 650 batch B-2231 was updated; "
                                       "the count now matches the shelf and the expiry is March 2027."));
        ToastCard *toast = ToastCard::visibleToasts().first();
        QVERIFY(toast->cardGlobalRect().width() <= ToastCard::maxCardWidth);
        QVERIFY(toast->cardGlobalRect().height() > 50);
        // A short message must give a narrow card, which shows that the width follows the text and
        // is not fixed at the limit.
        showInfo(inner, QStringLiteral("Saved"));
        QVERIFY(ToastCard::visibleToasts().last()->cardGlobalRect().width() < 200);
    }

    // Read with the font the message is drawn in, at the width it was given:
    // a short message keeps to one line, a long one never leaves its last
    // word alone on the last line.
    void message_wrapsWithoutALoneLastWord_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("saved file") << "CSV saved: sales_history_2026-12-01.csv" << true;
        QTest::newRow("cancelled") << QString::fromUtf8("Bill cancelled \u2014 stock restored") << true;
        QTest::newRow("server did not answer")
            << "The server did not answer; the sale may have been saved. Check History before saving again." << false;
        QTest::newRow("stock note") << "Stock for Paracetamol 650 batch B-2231 was updated; the count now matches the "
                                       "shelf and the expiry is March 2027."
                                    << false;
        QTest::newRow("two lines, short tail")
            << "The bill was saved but could not be printed on the counter printer now" << false;
        QTest::newRow("saved invoice") << "PDF saved: invoice_INV-2026-000123.pdf" << true;
    }
    void message_wrapsWithoutALoneLastWord()
    {
        QFETCH(QString, message);
        QFETCH(bool, oneLine);
        showInfo(inner, message);
        ToastCard *toast = ToastCard::visibleToasts().last();
        auto *label = toast->findChild<QLabel *>(QStringLiteral("toastMessage"));
        QVERIFY(toast->cardGlobalRect().width() <= ToastCard::maxCardWidth);
        const int width = label->contentsRect().width();
        // Breaks the message again, independently of the label, so that the lines can be read one
        // by one.
        QTextLayout layout(message, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, because it
            // decides where the line breaks.
            line.setLineWidth(width);
            lines << message.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // The label wraps it the same way: as tall as those lines.
        QCOMPARE(label->heightForWidth(width), int(lines.size() * QFontMetrics(label->font()).lineSpacing()));
        // The long rows need a space inside the last line, meaning at least two words: "printer
        // now" passes, "now" alone fails.
        if (oneLine)
            QCOMPARE(lines, QStringList { message });
        else
            QVERIFY2(lines.size() > 1 && lines.last().contains(u' '), qPrintable(lines.join(QStringLiteral(" | "))));
    }

    void toastOverModalDialog_isAboveAndUsable()
    {
        // The lambda only records what it sees. A QVERIFY inside it would return from the lambda
        // alone, so the checks wait until exec() is over.
        QPointer<ToastCard> toast;
        QPointer<QDialog> dialogSeen;
        bool atWindowCorner = false;
        QDialog dialog(window.get());
        dialog.setModal(true);
        auto *field = new QLabel(QStringLiteral("dialog"), &dialog);
        dialog.resize(300, 200);
        // A zero timer fires once exec() runs its event loop, so the toast is shown while the
        // dialog is already modal.
        QTimer::singleShot(0, &dialog, [&] {
            showError(field, QStringLiteral("Could not save"));
            // value(0) gives a null pointer for an empty list, where first() would be invalid.
            toast = ToastCard::visibleToasts().value(0);
            dialogSeen = qobject_cast<QDialog *>(toast ? toast->parentWidget() : nullptr);
            if (toast) {
                // The toast sits at the application window's corner (of its
                // part on the screen), not the dialog's.
                const QRect card = toast->cardGlobalRect();
                const QRect area = toastArea();
                atWindowCorner = area.right() - card.right() == 16 && area.bottom() - card.bottom() == 16;
                if (!atWindowCorner)
                    qWarning() << area << card << dialog.geometry();
                // A click through the window system is not swallowed by the modal dialog.
                QWindow *handle = toast->windowHandle();
                // A click sent to a window takes window coordinates, so the centre of the button
                // is mapped into the card.
                const QPoint mark = closeMark(toast)->mapTo(toast.data(), closeMark(toast)->rect().center());
                QTest::mouseClick(handle, Qt::LeftButton, {}, mark);
            }
            // Set outside the if, so the dialog closes and exec() returns even when no toast
            // appeared.
            QTimer::singleShot(50, &dialog, &QDialog::accept);
        });
        dialog.exec();
        QCOMPARE(dialogSeen.data(), &dialog);
        QVERIFY(atWindowCorner);
        QTRY_VERIFY(!toast);
    }

    void toastOutlivesTheDialogItWasShownOver()
    {
        QPointer<ToastCard> toast;
        auto *dialog = new QDialog(window.get());
        // The dialog is destroyed once exec() ends, which is what puts a toast parented to it at
        // risk.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, dialog, [&] {
            showSuccess(dialog, QStringLiteral("Saved"));
            toast = ToastCard::visibleToasts().value(0);
            dialog->accept();
        });
        dialog->exec();
        QVERIFY(toast);
        // Changing a widget's parent hides it, so the toast is given time to be visible again.
        QTRY_VERIFY(toast && toast->isVisible());
        // The toast must have moved from the dialog to the window beneath it.
        QCOMPARE(toast->parentWidget(), window.get());
    }

    void contextWithoutWindow_fallsBackToOneSnackBar()
    {
        // Neither context below leads to a window, and the bar is expected in the active one.
        QApplication::setActiveWindow(window.get());
        QWidget detached; // never shown: no window to draw a toast over
        showError(&detached, QStringLiteral("first"));
        QVERIFY(ToastCard::visibleToasts().isEmpty());
        QVERIFY(SnackBar::current());
        QCOMPARE(SnackBar::current()->text(), QStringLiteral("first"));
        QCOMPARE(SnackBar::current()->window(), window.get());

        showInfo(nullptr, QStringLiteral("second"));
        QCOMPARE(SnackBar::current()->text(), QStringLiteral("second"));
        // The replaced bar may remain a child for a moment, so the count is polled until one is
        // left.
        QTRY_COMPARE(window->findChildren<SnackBar *>().size(), 1);
        const QRect bar = SnackBar::current()->geometry();
        // The geometry is relative to the window and bottom() is the last row inside it: 699 for a
        // height of 700.
        QCOMPARE(bar.bottom(), window->height() - 1);
        QCOMPARE(bar.width(), window->width());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestToast)
#include "test_toast.moc"
