#include "tab_chain.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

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
};

QTEST_MAIN(TestTabChain)
#include "test_tab_chain.moc"
