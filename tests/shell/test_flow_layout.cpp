#include "flow_layout.h"

#include <QWidget>
#include <QTest>

#include <memory>

namespace
{

/// A host of `width` with items of the given widths, each 20 high, 10 apart;
/// the last `trailing` of them are the trailing group.
struct Row {
    Row(const QList<int> &widths, int trailing)
    {
        host = std::make_unique<QWidget>();
        auto *flow = new FlowLayout(host.get(), 10);
        flow->setTrailing(trailing);
        for (int w : widths) {
            auto *item = new QWidget(host.get());
            item->setFixedSize(w, 20);
            flow->addWidget(item);
            items.append(item);
        }
    }

    /// Where each item is put on a host `width` wide: "x,y" per item.
    QStringList placed(int width)
    {
        auto *flow = static_cast<FlowLayout *>(host->layout());
        const int height = flow->heightForWidth(width);
        flow->setGeometry(QRect(0, 0, width, height));
        QStringList out;
        for (QWidget *item : std::as_const(items))
            out << QStringLiteral("%1,%2").arg(item->x()).arg(item->y());
        return out;
    }

    std::unique_ptr<QWidget> host;
    QList<QWidget *> items;
};

} // namespace

/// A header's buttons as one trailing group: beside the title while all of
/// them fit, under it together otherwise, and wrapped only when a line of
/// their own is too narrow.
class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void trailingGroup_keepsRight_andBreaksWhole_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("trailing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("placed");
        QTest::newRow("all on one line, the group at the right edge")
            << QList<int> { 100, 50, 50 } << 2 << 400 << QStringList { "0,0", "290,0", "350,0" };
        QTest::newRow("group does not fit beside the title: a line of its own, whole")
            << QList<int> { 100, 80, 80 } << 2 << 250 << QStringList { "0,0", "80,30", "170,30" };
        QTest::newRow("first of the group would fit, the group not: it still moves down whole")
            << QList<int> { 100, 100, 100 } << 2 << 250 << QStringList { "0,0", "40,30", "150,30" };
        QTest::newRow("a line too narrow for the group: it wraps, each line at the right")
            << QList<int> { 100, 80, 80 } << 2 << 120 << QStringList { "0,0", "40,30", "40,60" };
        QTest::newRow("no group: items left to right as they fit")
            << QList<int> { 100, 80, 80 } << 0 << 250 << QStringList { "0,0", "110,0", "0,30" };
        QTest::newRow("every item in the group")
            << QList<int> { 50, 50 } << 2 << 300 << QStringList { "190,0", "250,0" };
    }
    void trailingGroup_keepsRight_andBreaksWhole()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, trailing);
        QFETCH(int, width);
        QFETCH(QStringList, placed);
        Row row(widths, trailing);
        QCOMPARE(row.placed(width), placed);
    }

    void hiddenItems_leaveTheGroup_andTheirPlace()
    {
        // Two groups of buttons that take turns (actions, or a selection's bar): the one shown trails.
        Row row({ 100, 60, 60, 40, 40 }, 2);
        row.items[1]->hide();
        row.items[2]->hide();
        QCOMPARE(row.placed(300).mid(3), (QStringList { "210,0", "260,0" }));
        row.items[1]->show();
        row.items[2]->show();
        row.items[3]->hide();
        row.items[4]->hide();
        QCOMPARE(row.placed(300).mid(0, 3), (QStringList { "0,0", "170,0", "240,0" }));
    }

    void heightForWidth_countsTheLines()
    {
        Row row({ 100, 80, 80 }, 2);
        QCOMPARE(row.host->layout()->heightForWidth(400), 20);
        QCOMPARE(row.host->layout()->heightForWidth(250), 50);
        QCOMPARE(row.host->layout()->heightForWidth(120), 80);
    }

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
