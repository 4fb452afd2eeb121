#include "focus_in_view.h"
#include "tab_chain.h"

#include "keyboard_guard.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

/// A form of `count` fields in a view 200 px tall, shown.
struct TallForm {
    explicit TallForm(int count)
    {
        area.resize(300, 200);
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        for (int i = 0; i < count; ++i) {
            auto *edit = new QLineEdit(page);
            edit->setObjectName(QStringLiteral("field%1").arg(i));
            layout->addWidget(edit);
            fields.append(edit);
        }
        list = new QListWidget(page);
        list->addItems({ "a", "b", "c", "d" });
        list->setFixedHeight(90);
        list->hide();
        layout->insertWidget(count / 2 + 1, list);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.show();
    }

    /// Whether `w` lies whole inside the view.
    bool inView(QWidget *w) const
    {
        const QRect r(w->mapTo(area.viewport(), QPoint(0, 0)), w->size());
        return area.viewport()->rect().contains(r);
    }

    QScrollArea area;
    QList<QLineEdit *> fields;
    QListWidget *list = nullptr;
};

} // namespace

class TestTabChain : public QObject
{
    Q_OBJECT

private slots:
    void tab_walksTheChainInItsOrder_notTheOrderOfCreation()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        QList<QLineEdit *> made;
        for (const char *name : { "a", "b", "c", "d" }) {
            auto *edit = new QLineEdit(&form);
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(edit);
            made.append(edit);
        }
        TabChain::set({ made[2], made[0], made[3], made[1] });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        made[2]->setFocus();
        QStringList walked { made[2]->objectName() };
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(walked, QStringList({ "c", "a", "d", "b" }));
    }

    /// A widget of the chain that takes no focus (a bar holding a button
    /// that is not shown) is stepped over, not a break in the chain.
    void aWidgetThatTakesNoFocus_doesNotBreakTheChain()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        QList<QLineEdit *> made;
        for (const char *name : { "a", "b", "c" }) {
            auto *edit = new QLineEdit(&form);
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(edit);
            made.append(edit);
        }
        auto *bar = new QWidget(&form);
        layout->addWidget(bar);
        TabChain::set({ made[2], bar, made[0] });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        made[2]->setFocus();
        QTest::keyClick(made[2], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), made[0]);
    }

    // ---- the keyboard guard every window has

    void enter_pressesTheFocusedButton_notTheDefault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("push button, not auto-default") << "plain";
        QTest::newRow("push button, auto-default") << "autoDefault";
        QTest::newRow("the default button itself") << "default";
        QTest::newRow("tool button") << "tool";
        QTest::newRow("checkable chip") << "checkable";
    }
    void enter_pressesTheFocusedButton_notTheDefault()
    {
        QFETCH(QString, kind);
        QVERIFY(KeyboardGuard::isInstalled());
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *field = new QLineEdit(&dialog);
        auto *save = new QPushButton(QStringLiteral("Save"), &dialog);
        save->setDefault(true);
        QAbstractButton *subject = save;
        if (kind == QLatin1String("tool")) {
            subject = new QToolButton(&dialog);
            subject->setFocusPolicy(Qt::StrongFocus);
        } else if (kind != QLatin1String("default")) {
            auto *push = new QPushButton(QStringLiteral("Print"), &dialog);
            push->setAutoDefault(kind == QLatin1String("autoDefault"));
            push->setCheckable(kind == QLatin1String("checkable"));
            subject = push;
        }
        layout->addWidget(field);
        layout->addWidget(subject);
        layout->addWidget(save);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy pressedSubject(subject, &QAbstractButton::clicked);
        QSignalSpy pressedSave(save, &QAbstractButton::clicked);
        subject->setFocus();
        QTest::keyClick(subject, Qt::Key_Return);
        QCOMPARE(pressedSubject.count(), 1);
        QCOMPARE(pressedSave.count(), subject == save ? 1 : 0);
        if (subject->isCheckable())
            QVERIFY(subject->isChecked());
        QTest::keyClick(subject, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pressedSubject.count(), 2);
        QVERIFY(dialog.isVisible());
        // Enter in a field still presses the dialog's default button, and it stays the default.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(pressedSave.count(), subject == save ? 3 : 1);
        QVERIFY(save->isDefault());
    }

    // Enter on the one patient found picks it; it does not also send the
    // form through the dialog's default button.
    void enterOnAListRow_picksIt_andSendsNothing()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QStandardItemModel model(2, 1);
        auto *list = new QTableView(&dialog);
        list->setModel(&model);
        auto *create = new QPushButton(QStringLiteral("Create Booking"), &dialog);
        create->setDefault(true);
        layout->addWidget(list);
        layout->addWidget(create);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy picked(list, &QAbstractItemView::activated);
        QSignalSpy sent(create, &QAbstractButton::clicked);
        list->setFocus();
        list->setCurrentIndex(model.index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(sent.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    // A button held by Enter is pressed once, however long the key repeats.
    void enterHeldDown_pressesOnce()
    {
        QWidget panel;
        auto *layout = new QVBoxLayout(&panel);
        auto *button = new QPushButton(QStringLiteral("Print"), &panel);
        layout->addWidget(button);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus();
        QTest::keyPress(button, Qt::Key_Return);
        QVERIFY(button->isDown());
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // Alt+2 meant for a section's tab never lands in a quantity as a "2",
    // in a text field or a number field; the shortcut itself still works.
    void altWithADigit_neverTypesIntoAField()
    {
        QWidget panel;
        auto *layout = new QVBoxLayout(&panel);
        auto *qty = new QLineEdit(QStringLiteral("1"), &panel);
        auto *spin = new QSpinBox(&panel);
        spin->setValue(1);
        layout->addWidget(qty);
        layout->addWidget(spin);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QApplication::setActiveWindow(&panel);
        qty->setFocus();
        qty->end(false);
        QTest::keyClick(qty, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(qty->text(), QStringLiteral("1"));
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_End);
        QTest::keyClick(spin, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(spin->value(), 1);
        // Typing is unchanged, and a shortcut with Alt still fires.
        QTest::keyClick(qty, Qt::Key_2);
        QCOMPARE(qty->text(), QStringLiteral("12"));
        int fired = 0;
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_2), &panel);
        connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });
        QTest::keyClick(qty, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(fired, 1);
        QCOMPARE(qty->text(), QStringLiteral("12"));
    }

    // Tab leaves a table for the next control; the arrows walk its cells.
    void tab_leavesATable()
    {
        QWidget panel;
        auto *layout = new QVBoxLayout(&panel);
        QStandardItemModel model(3, 3);
        auto *table = new QTableView(&panel);
        table->setModel(&model);
        auto *next = new QPushButton(QStringLiteral("Print"), &panel);
        layout->addWidget(table);
        layout->addWidget(next);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QApplication::setActiveWindow(&panel);
        table->setFocus();
        table->setCurrentIndex(model.index(0, 0));
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex(), model.index(0, 1));
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // The focused field is kept in view by the one application-wide rule.
    /// The form follows a focus the program moves (a new line, Enter), in
    /// both directions, with room around the field.
    void focusMovedByTheForm_isScrolledIntoView()
    {
        QVERIFY(FocusInView::isInstalled());
        TallForm form(30);
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        form.area.activateWindow();
        form.fields.last()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(form.inView(form.fields.last()));
        QVERIFY(form.area.verticalScrollBar()->value() > 0);
        form.fields.first()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(form.inView(form.fields.first()));
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
    }

    /// A list opening under the field being typed in is brought into view with it.
    void openListOfTheFocusedField_isBroughtIntoView()
    {
        TallForm form(30);
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        form.area.activateWindow();
        QLineEdit *field = form.fields.at(15);
        FocusInView::keepWith(field, form.list);
        field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(form.inView(field));
        form.list->show();
        QTRY_VERIFY(form.inView(form.list));
        QVERIFY(form.inView(field));
    }

    /// A click leaves the form where it is: what was clicked is under the pointer.
    void focusByClick_movesNothing()
    {
        TallForm form(30);
        QVERIFY(QTest::qWaitForWindowExposed(&form.area));
        form.area.activateWindow();
        form.fields.last()->setFocus(Qt::MouseFocusReason);
        // The rule runs from posted events, so once they are through it has had its say.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(TestTabChain)
#include "test_tab_chain.moc"
