#include "bookings/slot_grid.h"

#include "slot_model.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

namespace
{

SlotModel slot(int id, const QString &start, bool booked = false, bool cancelled = false)
{
    const QJsonObject o{{"slot_id", id}, {"slot_number", id}, {"slot_date", "2026-12-17"}, {"start_time", start},
                        {"end_time", QString(start.left(3) + QStringLiteral("59"))}, {"is_booked", booked}, {"has_cancelled_booking", cancelled}};
    return *SlotModel::fromJson(o);
}

} // namespace

/// The slot chips of the booking form and the reschedule dialog.
class TestSlotGrid : public QObject
{
    Q_OBJECT

private slots:
    void arrowsMoveAmongFreeChips_enterChoosesAndKeepsTheFocus()
    {
        SlotGrid grid({3, QStringLiteral("slot_"), true, true});
        grid.setSlots({slot(1, "09:00"), slot(2, "09:15", true), slot(3, "09:30"), slot(4, "09:45"),
                       slot(5, "10:00", false, true)});
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy chosen(&grid, &SlotGrid::slotChosen);

        // Tab lands on the first free chip; the booked one cannot be chosen.
        QCOMPARE(grid.tabStop(), grid.chip(1));
        QVERIFY(!grid.chip(2)->isEnabled());
        QVERIFY(grid.chip(2)->text().contains("09:15"));
        QVERIFY(grid.chip(5)->text().contains("Rebook"));
        grid.tabStop()->setFocus();
        QCOMPARE(QApplication::focusWidget(), grid.chip(1));
        QTest::keyClick(grid.chip(1), Qt::Key_Right); // skips the booked 2
        QCOMPARE(QApplication::focusWidget(), grid.chip(3));
        QTest::keyClick(grid.chip(3), Qt::Key_Down); // three to a row, and no chip below the last of the first row
        QCOMPARE(QApplication::focusWidget(), grid.chip(3));
        QTest::keyClick(grid.chip(3), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), grid.chip(4));
        QTest::keyClick(grid.chip(4), Qt::Key_Up); // index 3 up to index 0
        QCOMPARE(QApplication::focusWidget(), grid.chip(1));
        QTest::keyClick(grid.chip(1), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grid.chip(4));
        QTest::keyClick(grid.chip(4), Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 4);
        QCOMPARE(grid.chosen(), std::optional<int>(4));
        QVERIFY(grid.chip(4)->isChecked());
        QCOMPARE(QApplication::focusWidget(), grid.chip(4));
        QTest::keyClick(grid.chip(4), Qt::Key_Left);
        QTest::keyClick(grid.chip(3), Qt::Key_Space);
        QCOMPARE(grid.chosen(), std::optional<int>(3));
        QVERIFY(!grid.chip(4)->isChecked());
        // Tab comes back to the chosen chip.
        QCOMPARE(grid.tabStop(), grid.chip(3));
        // The other chips take the focus by click or arrow only: Tab never walks them.
        QCOMPARE(grid.chip(1)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(grid.chip(3)->focusPolicy(), Qt::StrongFocus);
    }

    void newSlots_dropAChoiceThatIsNoLongerFree()
    {
        SlotGrid grid({5, QStringLiteral("freeSlot_"), false, false});
        grid.setSlots({slot(7, "11:00"), slot(8, "11:15")});
        grid.setChosen(8);
        QVERIFY(grid.chip(8)->isChecked());
        QCOMPARE(grid.chip(8)->objectName(), QStringLiteral("freeSlot_8"));
        // The reschedule's chips carry the time alone.
        QCOMPARE(grid.chip(8)->text(), QStringLiteral("11:15 - 11:59"));
        grid.setSlots({slot(7, "11:00"), slot(8, "11:15", true)});
        QCOMPARE(grid.chosen(), std::nullopt);
        grid.setSlots({});
        QVERIFY(grid.isEmpty());
        QCOMPARE(grid.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(TestSlotGrid)
#include "test_slot_grid.moc"
