/*
 * Checks a search that finds the rows whose text contains a key and reuses earlier results while
 * the key is typed or erased. Texts are set first, a subset of rows may be offered, then a series
 * of keys goes through one search object, since its remembered results carry over from call to
 * call. Tables give the expected rows for typical edits, and other tests look at shared results,
 * the limit on their number and changes of texts or rows. The last test compares random edits with
 * bruteForce, which keeps no state.
 */
#include "narrowing_search.h"

#include <QRandomGenerator>
#include <QTest>

namespace
{

QList<int> bruteForce(const QList<QString> &texts, const QList<int> &offered, const QString &key)
{
    // A row holds fields parted by line breaks, and the key must lie within a single field. An
    // empty key hits each offered row, and the output keeps the order of offered.
    QList<int> out;
    for (const int r : offered) {
        bool hit = key.isEmpty();
        for (const QString &field : texts.at(r).split(QLatin1Char('\n')))
            hit = hit || field.contains(key);
        if (hit)
            out.append(r);
    }
    return out;
}

QList<int> allRows(int n)
{
    QList<int> out(n);
    std::iota(out.begin(), out.end(), 0);
    return out;
}

} // namespace

class TestNarrowingSearch : public QObject
{
    Q_OBJECT

private slots:
    void typing_narrows_andErasingReturns_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<QList<int>>>("expected");
        // rows: 0 "paracetamol\nb1", 1 "pantoprazole\nbp2", 2 "cetirizine\nc3", 3 "amoxicillin\np4"
        QTest::newRow("type and erase") << QStringList { "p", "pa", "par", "pa", "p",
            "" } << QList<QList<int>> { { 0, 1, 3 }, { 0, 1 }, { 0 }, { 0, 1 }, { 0, 1, 3 }, { 0, 1, 2, 3 } };
        // Here the key grows at the front: "para" ends with "ara", so its rows are among those of
        // "ara", though "ara" is not its prefix.
        QTest::newRow("typed before the text")
            << QStringList { "ara", "para", "ara" } << QList<QList<int>> { { 0 }, { 0 }, { 0 } };
        // Row 0 reads "paracetamol\nb1": "lb" would match if the fields were glued together, and
        // "l\nb" if the raw text were searched.
        QTest::newRow("never across fields")
            << QStringList { "lb", "l\nb", "ol" } << QList<QList<int>> { {}, {}, { 0, 1 } };
        QTest::newRow("a changed word") << QStringList { "pan", "cet" } << QList<QList<int>> { { 1 }, { 0, 2 } };
        QTest::newRow("nothing found, then erased")
            << QStringList { "x", "xy", "x", "" } << QList<QList<int>> { { 3 }, {}, { 3 }, { 0, 1, 2, 3 } };
    }
    void typing_narrows_andErasingReturns()
    {
        QFETCH(QStringList, keys);
        QFETCH(QList<QList<int>>, expected);
        NarrowingSearch search;
        search.setTexts({ "paracetamol\nb1", "pantoprazole\nbp2", "cetirizine\nc3", "amoxicillin\np4" });
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(search.search(keys.at(i)), expected.at(i));
    }

    // Backspace hands back the very list the shorter text found: nothing searched again.
    void backspace_returnsTheRememberedResult()
    {
        NarrowingSearch search;
        QList<QString> texts;
        for (int i = 0; i < 1000; ++i)
            texts.append(QStringLiteral("medicine %1\nb%2").arg(i).arg(i % 7));
        search.setTexts(texts);
        // The pointer stays comparable only while the search object keeps its own share of this
        // list, as the returned temporary is gone after this line. The rows are 1, 10 to 19 and
        // 100 to 199, so 111; for "medicine 12" they are 12 and 120 to 129, so 11.
        const int *remembered = search.search(QStringLiteral("medicine 1")).constData();
        QCOMPARE(search.search(QStringLiteral("medicine 12")).size(), 11);
        QCOMPARE(search.search(QStringLiteral("medicine 1")).constData(), remembered);
        QCOMPARE(search.current().size(), 111);
    }

    void offeredRows_limitEverySearch()
    {
        NarrowingSearch search;
        search.setTexts({ "alpha", "alps", "beta", "alto" });
        search.setOffered({ 1, 2, 3 });
        QCOMPARE(search.search(QString()), (QList<int> { 1, 2, 3 }));
        QCOMPARE(search.search(QStringLiteral("al")), (QList<int> { 1, 3 }));
        search.offerAll();
        QCOMPARE(search.search(QStringLiteral("al")), (QList<int> { 0, 1, 3 }));
        // The same key follows new texts, so rows remembered for the old ones must be dropped.
        search.setTexts({});
        QCOMPARE(search.search(QStringLiteral("al")), QList<int> {});
    }

    void longTyping_keepsABoundedMemory()
    {
        NarrowingSearch search;
        search.setTexts({ QString(200, QLatin1Char('a')) });
        QString key;
        for (int i = 0; i < 100; ++i) {
            key += QLatin1Char('a');
            QCOMPARE(search.search(key).size(), 1);
        }
        // Older results may be gone by now, so erasing must still find the row without them.
        QVERIFY(search.rememberedCount() <= NarrowingSearch::maxRemembered);
        while (!key.isEmpty()) {
            key.chop(1);
            QCOMPARE(search.search(key).size(), 1);
        }
    }

    // Random texts and random edits (typing, erasing, replacing) against a
    // plain search of every row: the remembered results never drift.
    void randomEdits_matchAPlainSearch()
    {
        // The fixed seed makes a failing sequence repeatable.
        QRandomGenerator rng(37);
        const QString alphabet = QStringLiteral("abc \n");
        QList<QString> texts;
        for (int i = 0; i < 400; ++i) {
            QString t;
            for (int n = int(rng.bounded(12)); n > 0; --n)
                t += alphabet.at(rng.bounded(alphabet.size()));
            texts.append(t);
        }
        NarrowingSearch search;
        search.setTexts(texts);
        QList<int> offered = allRows(int(texts.size()));
        QString key;
        for (int step = 0; step < 3000; ++step) {
            const quint32 move = rng.bounded(10);
            if (move < 5)
                key += QStringLiteral("abc ").at(rng.bounded(4));
            else if (move < 8)
                key.chop(1);
            else if (move == 8)
                key = QString(QStringLiteral("abc").at(rng.bounded(3)));
            else {
                // The key stays as it is while the offered rows change, so results found for the
                // old rows must not be reused. About two thirds of the rows are kept.
                offered = {};
                for (int r = 0; r < texts.size(); ++r)
                    if (rng.bounded(3))
                        offered.append(r);
                search.setOffered(offered);
            }
            QCOMPARE(search.search(key), bruteForce(texts, offered, key));
        }
    }
};

QTEST_GUILESS_MAIN(TestNarrowingSearch)
#include "test_narrowing_search.moc"
