#include "flow_layout.h"

#include <QWidget>
#include <QtTest>

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    /// Three items 100 x 30, 10 apart, inside margins of 16 at the sides and
    /// 10 above and below: the lines start inside the margins and the height
    /// counts them.
    void margins_frameTheLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::addColumn<int>("height");
        QTest::newRow("one line") << 400 << QList<QPoint> { { 16, 10 }, { 126, 10 }, { 236, 10 } } << 50;
        QTest::newRow("the third wraps") << 300 << QList<QPoint> { { 16, 10 }, { 126, 10 }, { 16, 50 } } << 90;
        QTest::newRow("one a line") << 200 << QList<QPoint> { { 16, 10 }, { 16, 50 }, { 16, 90 } } << 130;
    }
    void margins_frameTheLines()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, places);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 10);
        flow->setContentsMargins(16, 10, 16, 10);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            auto *item = new QWidget(&host);
            item->setFixedSize(100, 30);
            flow->addWidget(item);
            items.append(item);
        }
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->geometry().topLeft(), places.at(i));
        QCOMPARE(flow->minimumSize(), QSize(132, 50));
    }
};

QTEST_MAIN(TestFlowLayout)
#include "test_flow_layout.moc"
