#include "tab_chain.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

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
};

QTEST_MAIN(TestTabChain)
#include "test_tab_chain.moc"
