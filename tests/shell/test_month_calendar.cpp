/*
 * Drives a month calendar widget and the dialog that wraps it, checking days by object name,
 * enabled state, text and a dynamic property rather than by pixels. Calendar tests build a
 * MonthCalendar on the stack under a shared host window and call it directly. Picker tests go
 * through openPicker, which starts the request, waits for the dialog and leaves the later answer
 * in a Pick the test polls. The host is rebuilt for each test, so no dialog or button found by
 * name can come from an earlier one.
 */
#include "date_pick_dialog.h"
#include "month_calendar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

/// The one month calendar of every date picker: its days and their looks,
/// the keys that move the chosen day inside the range, and the picker that
/// takes a click or Enter as the pick and gives none on Esc.
class TestMonthCalendar final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> host;

    /// The open picker's answer once it closes.
    struct Pick {
        // Kept apart from the date, because an empty date is itself an answer: a cancelled picker
        // gives answered true with no date, while one still open gives answered false.
        bool answered = false;
        std::optional<QDate> date;
    };

    // Starts the picker and returns its dialog once it is visible. The continuation writes through
    // the raw pointer when the dialog closes, so the Pick has to stay alive until then; callers
    // wait for answered before they return.
    DatePickDialog *openPicker(Pick *pick, const QDate &initial, const QDate &first, const QDate &last)
    {
        DatePickDialog::pick(host.get(), initial, first, last, QStringLiteral("Date"))
            .then(host.get(), [pick](const std::optional<QDate> &picked) {
                pick->answered = true;
                pick->date = picked;
            });
        DatePickDialog *dialog = nullptr;
        // The caller checks the dialog it gets, so a wait that runs out shows there.
        (void)QTest::qWaitFor(
            [&] {
                // Looked up again on each poll, since the dialog need not exist yet when pick()
                // returns.
                dialog = host->findChild<DatePickDialog *>(QStringLiteral("datePickDialog"));
                return dialog && dialog->isVisible();
            },
            TestWait::acrossProcessMs);
        return dialog;
    }

private slots:
    // Test mode sends the standard paths to separate locations, so a run does not touch the user's
    // own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The host must be shown: a child's isVisible() is false while its window is hidden, and
        // several tests rely on visibility and focus.
        host = std::make_unique<QWidget>();
        host->resize(600, 500);
        host->show();
    }
    // Stack calendars are destroyed at the end of their test, before this runs, and so detach from
    // the host first; the host then deletes only the children it still has.
    void cleanup() { host.reset(); }

    void monthShape()
    {
        // Weeks start on Monday, so a month beginning on a Sunday has six empty cells before its
        // first day.
        QCOMPARE(MonthCalendar::leadingBlanks(QDate(2025, 6, 1)), 6); // a Sunday
        // The day within the month does not matter: the 15th is passed, yet the answer is that of
        // the 1st.
        QCOMPARE(MonthCalendar::leadingBlanks(QDate(2025, 9, 15)), 0); // September 2025 begins on a Monday
        QCOMPARE(MonthCalendar::monthTitle(QDate(2025, 3, 1)), QStringLiteral("Mar 2025"));
    }

    void eachDayOfTheMonthIsOneButton_outsideTheRangeClosed()
    {
        MonthCalendar calendar(host.get());
        calendar.setRange(QDate(2024, 2, 10), QDate(2024, 3, 5));
        calendar.setToday(QDate(2024, 2, 12));
        calendar.setSelectedDate(QDate(2024, 2, 14));
        calendar.show();
        QCOMPARE(calendar.shownMonth(), QDate(2024, 2, 1));
        QList<QToolButton *> days;
        // Counting visible buttons only leaves out those a shorter month has no use for.
        for (QToolButton *b : calendar.findChildren<QToolButton *>()) {
            if (b->objectName().startsWith(QStringLiteral("day_")) && b->isVisible())
                days.append(b);
        }
        QCOMPARE(days.size(), 29); // a leap February
        // The range includes its ends: the 9th is closed and the 10th, its first day, is open.
        QVERIFY(!calendar.dayButton(QDate(2024, 2, 9))->isEnabled());
        QVERIFY(calendar.dayButton(QDate(2024, 2, 10))->isEnabled());
        QCOMPARE(calendar.dayButton(QDate(2024, 2, 14))->property("day").toString(), QStringLiteral("selected"));
        QCOMPARE(calendar.dayButton(QDate(2024, 2, 12))->property("day").toString(), QStringLiteral("today"));
        QCOMPARE(calendar.dayButton(QDate(2024, 2, 9))->property("day").toString(), QStringLiteral("off"));
        // 1 March lies inside the range, so the null result comes from the shown month being
        // February, not from the range.
        QVERIFY(!calendar.dayButton(QDate(2024, 3, 1))); // not in view

        // A month of other length reuses the buttons: none keeps a stale name.
        calendar.showMonth(1);
        // One step forward goes from February to March, so the button that was 14 February must
        // have been renamed.
        QCOMPARE(calendar.findChild<QToolButton *>(QStringLiteral("day_2024-02-14")), nullptr);
        QVERIFY(calendar.findChild<QToolButton *>(QStringLiteral("day_2024-03-31")));
        // The range ends on 5 March, yet the 31st still gets a button, only a disabled one.
        QVERIFY(!calendar.findChild<QToolButton *>(QStringLiteral("day_2024-03-31"))->isEnabled());
        // Paging leaves the chosen day at 14 February, which has no button in March, so callers
        // must expect null here.
        QVERIFY(!calendar.selectedButton());
    }

    void markedDays_dotAndSpokenWord()
    {
        MonthCalendar calendar(host.get());
        calendar.setSelectedDate(QDate(2025, 3, 5));
        calendar.setMarks(
            { QDate(2025, 3, 5), QDate(2025, 3, 7) }, QStringLiteral("Available slots"), QStringLiteral("available"));
        calendar.show();
        QToolButton *marked = calendar.dayButton(QDate(2025, 3, 7));
        // The mark is a second text line under the number, and the same fact is put in the
        // accessible name for those who cannot see the dot.
        QCOMPARE(marked->text(), QStringLiteral("7\n•"));
        QCOMPARE(marked->accessibleName(), QStringLiteral("7 March 2025, available"));
        QCOMPARE(marked->property("day").toString(), QStringLiteral("marked"));
        // The chosen look wins over the mark, which the name still tells.
        QToolButton *chosen = calendar.dayButton(QDate(2025, 3, 5));
        QCOMPARE(chosen->text(), QStringLiteral("5"));
        QCOMPARE(chosen->accessibleName(), QStringLiteral("5 March 2025, available"));
        QCOMPARE(calendar.dayButton(QDate(2025, 3, 6))->accessibleName(), QStringLiteral("6 March 2025"));
    }

    // A row whose "to" equals its "from" is a refused move. A step that would leave the range is
    // dropped, not cut back to the edge: up from 14 February would reach the 7th, and the day
    // stays at the 14th instead of going to the 10th.
    void keysMoveTheChosenDay_neverOutOfTheRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        // The range is 10 February 2024 to 5 April 2025; a key column may carry Shift.
        QTest::newRow("right") << QDate(2024, 2, 14) << int(Qt::Key_Right) << QDate(2024, 2, 15);
        QTest::newRow("left") << QDate(2024, 2, 14) << int(Qt::Key_Left) << QDate(2024, 2, 13);
        QTest::newRow("up a week") << QDate(2024, 2, 20) << int(Qt::Key_Up) << QDate(2024, 2, 13);
        QTest::newRow("down into March") << QDate(2024, 2, 27) << int(Qt::Key_Down) << QDate(2024, 3, 5);
        QTest::newRow("page down") << QDate(2024, 2, 29) << int(Qt::Key_PageDown) << QDate(2024, 3, 29);
        QTest::newRow("left at the first day stays") << QDate(2024, 2, 10) << int(Qt::Key_Left) << QDate(2024, 2, 10);
        QTest::newRow("up past the first day stays") << QDate(2024, 2, 14) << int(Qt::Key_Up) << QDate(2024, 2, 14);
        QTest::newRow("page down past the last day stays")
            << QDate(2025, 3, 10) << int(Qt::Key_PageDown) << QDate(2025, 3, 10);
        // 29 February 2024 plus a year has no such day, so it becomes 28 February 2025. Key and
        // modifier are packed into one int to fit the key column.
        QTest::newRow("shift page down a year, leap day to the month's end")
            << QDate(2024, 2, 29) << (Qt::ShiftModifier | Qt::Key_PageDown).toCombined() << QDate(2025, 2, 28);
        QTest::newRow("shift page up a year")
            << QDate(2025, 3, 20) << (Qt::ShiftModifier | Qt::Key_PageUp).toCombined() << QDate(2024, 3, 20);
        QTest::newRow("shift page up past the first day stays")
            << QDate(2025, 2, 1) << (Qt::ShiftModifier | Qt::Key_PageUp).toCombined() << QDate(2025, 2, 1);
    }

    void keysMoveTheChosenDay_neverOutOfTheRange()
    {
        QFETCH(QDate, from);
        QFETCH(int, key);
        QFETCH(QDate, to);
        MonthCalendar calendar(host.get());
        calendar.setRange(QDate(2024, 2, 10), QDate(2025, 4, 5));
        calendar.setSelectedDate(from);
        calendar.show();
        // Created after setSelectedDate, so that only signals caused by the key are counted.
        QSignalSpy chosen(&calendar, &MonthCalendar::dateChosen);
        QToolButton *day = calendar.selectedButton();
        QVERIFY(day);
        day->setFocus();
        // Undoes the packing of the data rows: the modifier bits go to one argument and the bare
        // key to the other.
        QTest::keyClick(
            day, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(calendar.selectedDate(), to);
        QCOMPARE(calendar.shownMonth(), QDate(to.year(), to.month(), 1));
        // A refused move must also be silent, or listeners would take it for a new choice.
        QCOMPARE(chosen.size(), to == from ? 0 : 1);
        // The focus follows the day, so the next key moves on from it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(calendar.selectedButton()));
    }

    void picker_clickPicks()
    {
        Pick pick;
        DatePickDialog *dialog = openPicker(&pick, QDate(2025, 3, 5), QDate(2025, 1, 1), QDate(2025, 12, 31));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->calendar()->dayButton(QDate(2025, 3, 19)), Qt::LeftButton);
        QTRY_VERIFY(pick.answered);
        QCOMPARE(pick.date, std::optional<QDate>(QDate(2025, 3, 19)));
    }

    void picker_arrowsThenEnterPick_escGivesNone_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("picked");
        // Qt reports the main Enter key and the keypad one as different keys, so each needs its
        // own row.
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }

    void picker_arrowsThenEnterPick_escGivesNone()
    {
        QFETCH(int, last);
        QFETCH(bool, picked);
        Pick pick;
        DatePickDialog *dialog = openPicker(&pick, QDate(2025, 3, 5), QDate(2025, 1, 1), QDate(2025, 12, 31));
        QVERIFY(dialog);
        // The keys below go to whatever has the focus, so the chosen day must hold it first.
        QTRY_VERIFY(QApplication::focusWidget() == dialog->calendar()->selectedButton());
        // Down goes from 5 to 12 March and Right on to the 13th. The focus widget is read again
        // for each key because the focus moves with the day.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(last));
        QTRY_VERIFY(pick.answered);
        // Esc drops the day the arrows had reached, so the 13th must not leak out as the answer.
        QCOMPARE(pick.date, picked ? std::optional<QDate>(QDate(2025, 3, 13)) : std::nullopt);
    }

    void picker_opensAtTheNearestDayOfTheRange()
    {
        Pick pick;
        // The asked day is years before the range, so the picker starts on the range's first day,
        // 10 January 2025.
        DatePickDialog *dialog = openPicker(&pick, QDate(2020, 5, 1), QDate(2025, 1, 10), QDate(2025, 2, 10));
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2025, 1, 10));
        QCOMPARE(dialog->calendar()->shownMonth(), QDate(2025, 1, 1));
        // A closed day cannot be picked by a click.
        QTest::mouseClick(dialog->calendar()->dayButton(QDate(2025, 1, 9)), Qt::LeftButton);
        // The answer arrives asynchronously, so a wrong pick needs a moment to show before its
        // absence means anything.
        QTest::qWait(20);
        QVERIFY(!pick.answered);
        dialog->reject();
        QTRY_VERIFY(pick.answered);
        QVERIFY(!pick.date);
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestMonthCalendar)
#include "test_month_calendar.moc"
