/*
 * Checks a list that pairs shared row data with card widgets: rows are looked up by pointer, and
 * each card carries its current position. One test appends three rows, takes out the middle one
 * and asks for it again; the other empties the list and lets the event loop destroy the card.
 */
#include "row_card_list.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace
{

struct Line {
    QString name;
};

class Card final : public QWidget
{
public:
    explicit Card(QWidget *parent)
        : QWidget(parent)
    {
    }
    void setIndex(int i) { index = i; }
    // Starts at -1, so a card the list has not numbered differs from the first position, 0.
    int index = -1;
};

using Lines = RowCardList<std::shared_ptr<Line>, Card>;

QList<int> indexes(const Lines &lines)
{
    QList<int> out;
    for (const Card *c : lines.cards())
        out.append(c->index);
    return out;
}

} // namespace

class TestRowCardList : public QObject
{
    Q_OBJECT

private slots:
    void lines_areFoundByIdentityAndNumberedAsTheyStand()
    {
        QWidget host;
        Lines lines;
        auto a = std::make_shared<Line>(Line { QStringLiteral("a") });
        auto b = std::make_shared<Line>(Line { QStringLiteral("b") });
        auto c = std::make_shared<Line>(Line { QStringLiteral("c") });
        for (const auto &line : { a, b, c })
            lines.append(line, new Card(&host));
        QCOMPARE(indexes(lines), (QList<int> { 0, 1, 2 }));
        QCOMPARE(lines.indexOf(c.get()), 2);

        // Leaves a gap at 1 that c must fill, moving from 2 to 1.
        Card *taken = lines.take(b.get());
        QVERIFY(taken);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(indexes(lines), (QList<int> { 0, 1 }));
        QCOMPARE(lines.indexOf(c.get()), 1);
        QCOMPARE(lines.cardOf(c.get()), lines.cardAt(1));
        QCOMPARE(lines.rowPointers(), (QList<const Line *> { a.get(), c.get() }));

        // A line the form no longer holds, and no line, are found nowhere.
        QVERIFY(!lines.holds(b.get()));
        QVERIFY(!lines.holds(nullptr));
        QCOMPARE(lines.cardOf(b.get()), nullptr);
        QCOMPARE(lines.take(b.get()), nullptr);
        delete taken;
    }

    void clear_hidesTheCardsAtOnceAndDeletesThemLater()
    {
        QWidget host;
        host.show();
        Lines lines;
        lines.append(std::make_shared<Line>(), new Card(&host));
        QPointer<Card> card = lines.cardAt(0);
        // A new child stays hidden until shown, even under a visible parent, so without this
        // isHidden() would hold before clear() ran.
        card->show();
        lines.clear();
        QVERIFY(lines.empty());
        QVERIFY(card && card->isHidden());
        QTRY_VERIFY(!card);
    }
};

QTEST_MAIN(TestRowCardList)
#include "test_row_card_list.moc"
