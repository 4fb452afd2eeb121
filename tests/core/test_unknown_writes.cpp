/*
 * Checks when a write whose outcome is unknown may be released by a later read of its list. The
 * order of calls carries the meaning: shown() reports an earlier read, evidenceFor() notes what a
 * landed write would look like, hold() keeps the write under its kind and request, and a later
 * shown() returns the texts of the writes it released. holds() then tells whether a write is still
 * kept.
 */
#include "unknown_writes.h"

#include <QTest>

/// A write in doubt goes only when a read of its list proves it landed.
class TestUnknownWrites : public QObject
{
    Q_OBJECT

private slots:
    void shownList_releasesOnlyWhatItProves_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QStringList>("readBefore"); // the list's read before the send; {"-"}: none
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("readAfter");
        QTest::addColumn<bool>("released");
        const QStringList none { QStringLiteral("-") };
        // The mark sought is "A". It was in the list zero times before and once after, so the
        // write landed.
        QTest::newRow("a new record with the mark")
            << false << QStringList() << "bills" << QStringList { "A", "X" } << true;
        QTest::newRow("the record was there before")
            << false << QStringList { "A" } << "bills" << QStringList { "A" } << false;
        // Marks are counted, not merely looked up: "A" goes from one to two, and the extra one is
        // the proof.
        QTest::newRow("one more record than before")
            << false << QStringList { "A" } << "bills" << QStringList { "A", "A" } << true;
        // With no earlier read there is nothing to compare with, and the "A" may be an old record.
        QTest::newRow("the list never read before the send")
            << false << none << "bills" << QStringList { "A" } << false;
        QTest::newRow("a fresh mark needs no earlier read") << true << none << "bills" << QStringList { "A" } << true;
        // Freshness does not outweigh a count: the mark was shown once before the send and once
        // after, so nothing new arrived.
        QTest::newRow("a fresh mark shown before the send")
            << true << QStringList { "A" } << "bills" << QStringList { "A" } << false;
        QTest::newRow("another list") << true << none << "sales" << QStringList { "A" } << false;
        QTest::newRow("not shown") << true << none << "bills" << QStringList { "B" } << false;
    }
    void shownList_releasesOnlyWhatItProves()
    {
        QFETCH(bool, fresh);
        QFETCH(QStringList, readBefore);
        QFETCH(QString, list);
        QFETCH(QStringList, readAfter);
        QFETCH(bool, released);
        UnknownWrites doubts;
        // The value {"-"} skips the earlier read altogether. That differs from an empty list,
        // which is a read that found no records.
        if (readBefore != QStringList { QStringLiteral("-") })
            QCOMPARE(doubts.shown(QStringLiteral("bills"), readBefore), QStringList());
        // The evidence is taken after the earlier read and before the later one, so it can rest on
        // the earlier counts.
        const auto evidence
            = doubts.evidenceFor({ QStringLiteral("bills"), QStringLiteral("A"), fresh }, QStringLiteral("saved"));
        doubts.hold(QStringLiteral("bill"), "A-request", evidence);
        QCOMPARE(doubts.shown(list, readAfter), released ? QStringList { QStringLiteral("saved") } : QStringList());
        QCOMPARE(doubts.holds(QStringLiteral("bill"), "A-request"), !released);
    }

    // Two writes with one mark: one record shown proves one of them, never both.
    void oneRecord_releasesOneOfTwoAlikeDoubts()
    {
        UnknownWrites doubts;
        // A fresh mark needs no earlier read, so either write alone would be released by this
        // record.
        const WriteMark mark { QStringLiteral("sales"), QStringLiteral("S-1"), true };
        doubts.hold(QStringLiteral("sale"), "first", doubts.evidenceFor(mark, QStringLiteral("one")));
        doubts.hold(QStringLiteral("sale"), "second", doubts.evidenceFor(mark, QStringLiteral("two")));
        QCOMPARE(doubts.shown(QStringLiteral("sales"), { QStringLiteral("S-1") }).size(), 1);
        // The sum leaves open which of the two is released; one must stay.
        QCOMPARE(
            int(doubts.holds(QStringLiteral("sale"), "first")) + int(doubts.holds(QStringLiteral("sale"), "second")),
            1);
    }

    // A write without a mark, or with an empty one, is never taken for any record.
    void unmarkedWrite_staysWhateverTheListShows()
    {
        UnknownWrites doubts;
        // Held without evidence, so no list can speak for it.
        doubts.hold(QStringLiteral("sale"), "plain");
        doubts.hold(QStringLiteral("sale"), "empty",
            doubts.evidenceFor({ QStringLiteral("sales"), QString(), true }, QStringLiteral("x")));
        // The list contains an empty mark on purpose: it must not match the write whose own mark
        // is empty.
        QCOMPARE(doubts.shown(QStringLiteral("sales"), { QString(), QStringLiteral("S-1") }), QStringList());
        QVERIFY(doubts.holds(QStringLiteral("sale"), "plain"));
        QVERIFY(doubts.holds(QStringLiteral("sale"), "empty"));
    }
};

QTEST_GUILESS_MAIN(TestUnknownWrites)
#include "test_unknown_writes.moc"
