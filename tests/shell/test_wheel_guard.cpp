/*
 * Checks that a wheel turn over an unfocused drop-down, spin box or date field leaves its value
 * alone and scrolls the surrounding form, while a focused one takes the turn. A helper sends
 * made-up wheel events straight to a widget, and the test compares field values and the scroll bar
 * before and after. The scroll position is recorded after the form is brought to the fields, since
 * the later check is relative to it.
 */
#include "wheel_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QTest>

namespace
{

/// One notch of the wheel turned over `w`, towards the user.
void turnWheel(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    // The angle delta of -120 is one standard notch; being negative, it scrolls down or steps a
    // value down.
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

} // namespace

/// Drop-downs and number fields take the wheel only with the focus; without
/// it the wheel scrolls what holds them.
class TestWheelGuard : public QObject
{
    Q_OBJECT

private slots:
    void installedWithTheApplication() { QVERIFY(WheelGuard::isInstalled()); }

    void unfocusedFields_ignoreTheWheelAndTheFormScrolls_focusedOnesTakeIt()
    {
        QScrollArea area;
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        auto *status = new QComboBox;
        status->addItems({"Pending", "Confirmed", "Cancelled"});
        auto *quantity = new QSpinBox;
        quantity->setRange(0, 99);
        quantity->setValue(5);
        auto *date = new QDateEdit(QDate(2026, 12, 17));
        auto *first = new QComboBox;
        first->addItem("takes the focus");
        column->addWidget(first);
        // This gap and the one below the fields make the form taller than the 400 pixel window,
        // leaving room to scroll on both sides.
        column->addSpacing(600);
        column->addWidget(status);
        column->addWidget(quantity);
        column->addWidget(date);
        column->addSpacing(900);
        area.setWidget(form);
        area.resize(300, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Focus is parked on a fourth widget so that none of the fields under test holds it.
        first->setFocus();
        area.ensureWidgetVisible(status);
        const int scrolled = area.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        // A wheel never hands them the focus on its way.
        for (QWidget *w : QList<QWidget *>{status, quantity, date})
            QCOMPARE(w->focusPolicy(), Qt::StrongFocus);

        turnWheel(status);
        turnWheel(quantity);
        turnWheel(date);
        QCOMPARE(status->currentIndex(), 0);
        QCOMPARE(quantity->value(), 5);
        QCOMPARE(date->date(), QDate(2026, 12, 17));
        QVERIFY2(area.verticalScrollBar()->value() > scrolled, "the wheel scrolled the form instead");

        status->setFocus();
        turnWheel(status);
        QCOMPARE(status->currentIndex(), 1);
        quantity->setFocus();
        turnWheel(quantity);
        // The same downward notch lowers the number, 5 to 4, but moves the list forward, 0 to 1.
        QCOMPARE(quantity->value(), 4);
    }
};

QTEST_MAIN(TestWheelGuard)
#include "test_wheel_guard.moc"
