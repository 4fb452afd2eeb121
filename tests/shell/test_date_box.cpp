/*
 * Drives a DateBox with simulated mouse and key events and checks which popup opens and what date
 * the field ends up with. Before each test init() builds a fresh field holding 5 March 2025,
 * limited to 10 January to 20 December 2025, and the tests count on those exact dates. A test
 * opens the picker with open(), fetches it with shownPicker(), and acts on its calendar. The
 * picker is looked up as a child of the box, so finding no such child means that it is closed and
 * deleted.
 */
#include "app_theme.h"
#include "date_box.h"
#include "date_pick_dialog.h"
#include "month_calendar.h"
#include "test_platform.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>

enum class Opening { arrowClick, altDown, f4 };
// Lets an Opening be stored in a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(Opening)

/// The one date field of the forms: its drop-down is the shared picker, not
/// Qt's calendar, and typing into it still works.
class TestDateBox final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> host;
    // Belongs to host through the parent link, so it dangles between cleanup() and the next
    // init().
    DateBox *box = nullptr;

    void open(Opening how)
    {
        switch (how) {
        case Opening::arrowClick:
            // The arrow sits at the right end of the box.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 12, box->height() / 2));
            break;
        case Opening::altDown:
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            break;
        case Opening::f4:
            QTest::keyClick(box, Qt::Key_F4);
            break;
        }
    }

    // Looks the picker up afresh on each poll, as it may be created only once events run. After a
    // timeout the last lookup may still have found a hidden dialog, so visibility is tested again
    // and null is returned in that case.
    DatePickDialog *shownPicker() const
    {
        DatePickDialog *picker = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                picker = box->findChild<DatePickDialog *>();
                return picker && picker->isVisible();
            },
            TestWait::acrossProcessMs);
        return picker && picker->isVisible() ? picker : nullptr;
    }

    /// Qt's own calendar popup, anywhere.
    static bool qtCalendarShown()
    {
        for (QWidget *w : QApplication::allWidgets()) {
            // Compares by class name, which needs no QCalendarWidget header here.
            if (w->inherits("QCalendarWidget") && w->isVisible())
                return true;
        }
        // Any active popup counts as Qt's, so the shared picker passes only as long as it is not
        // itself a popup window.
        return QApplication::activePopupWidget() != nullptr;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        AppTheme::apply(ThemeMode::light);
        host = std::make_unique<QWidget>();
        host->resize(500, 400);
        auto *layout = new QVBoxLayout(host.get());
        box = new DateBox(host.get());
        box->setAccessibleName(QStringLiteral("Invoice Date"));
        box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        box->setDateRange(QDate(2025, 1, 10), QDate(2025, 12, 20));
        box->setDate(QDate(2025, 3, 5));
        layout->addWidget(box);
        layout->addStretch(1);
        host->show();
        // A widget gets keyboard focus only in an active window, so setFocus() has to come after
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        box->setFocus();
    }
    void cleanup()
    {
        // The host goes first and takes the box with it while the environment still stands.
        host.reset();
        env.reset();
    }

    void opening_showsThePickerOnTheFieldsRangeAndDate_andAPickSetsIt_data()
    {
        QTest::addColumn<Opening>("how");
        QTest::newRow("arrow click") << Opening::arrowClick;
        QTest::newRow("Alt+Down") << Opening::altDown;
        QTest::newRow("F4") << Opening::f4;
    }
    void opening_showsThePickerOnTheFieldsRangeAndDate_andAPickSetsIt()
    {
        QFETCH(Opening, how);
        // Attached after init() has set the date, so the single signal expected below belongs to
        // the pick alone.
        QSignalSpy changed(box, &QDateEdit::userDateChanged);
        open(how);
        DatePickDialog *picker = shownPicker();
        QVERIFY(picker);
        QVERIFY(!qtCalendarShown());
        QCOMPARE(picker->windowTitle(), QStringLiteral("Invoice Date"));
        QCOMPARE(picker->calendar()->first(), QDate(2025, 1, 10));
        QCOMPARE(picker->calendar()->last(), QDate(2025, 12, 20));
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2025, 3, 5));
        QCOMPARE(box->date(), QDate(2025, 3, 5)); // opening it steps nothing
        QTest::mouseClick(picker->calendar()->dayButton(QDate(2025, 3, 19)), Qt::LeftButton);
        QTRY_COMPARE(box->date(), QDate(2025, 3, 19));
        QCOMPARE(box->text(), QStringLiteral("19/03/2025"));
        QCOMPARE(changed.size(), 1);
        QTRY_VERIFY(!box->findChild<DatePickDialog *>());
    }

    void escape_keepsTheDate()
    {
        open(Opening::f4);
        DatePickDialog *picker = shownPicker();
        QVERIFY(picker);
        // The next keys go to whatever widget has focus, so wait until the picker has handed it to
        // the selected day.
        QTRY_VERIFY(QApplication::focusWidget() == picker->calendar()->selectedButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Down moves one week, from the 5th to the 12th. That changes the picker's selection only;
        // the field still holds the 5th when Escape closes it.
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2025, 3, 12));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!box->findChild<DatePickDialog *>());
        QCOMPARE(box->date(), QDate(2025, 3, 5));
    }

    void typing_editsTheDate_andAClickOnTheTextOpensNothing()
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(12, box->height() / 2));
        // There is nothing to wait for when nothing should open, so events get 50 ms in which a
        // picker could appear.
        QTest::qWait(50);
        QVERIFY(!box->findChild<DatePickDialog *>());
        QVERIFY(!qtCalendarShown());
        // As after a Tab into the field: the day is selected, and typing runs on across the sections.
        box->setSelectedSection(QDateTimeEdit::DaySection);
        // The eight digits fill dd, MM and yyyy in turn: 17, 08, 2025. The result must lie in the
        // field's range, as 17 August does.
        QTest::keyClicks(box, QStringLiteral("17082025"));
        QCOMPARE(box->date(), QDate(2025, 8, 17));
        // The plain arrows still step the section under the cursor.
        QTest::keyClick(box, Qt::Key_Home);
        // Home puts the cursor in the day section, so Up adds one day: 17 becomes 18.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->date(), QDate(2025, 8, 18));
    }

    void readOnly_opensNothing()
    {
        box->setReadOnly(true);
        open(Opening::arrowClick);
        open(Opening::f4);
        QTest::qWait(50);
        QVERIFY(!box->findChild<DatePickDialog *>());
        QVERIFY(!qtCalendarShown());
    }
};

QTEST_MAIN(TestDateBox)
#include "test_date_box.moc"
