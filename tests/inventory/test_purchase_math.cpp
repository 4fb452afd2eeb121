/*
 * Checks the free functions that turn purchase text and figures into values: bill totals, schemes
 * such as 10+1, expiry dates and their display, and medicine suggestions read from JSON. Each
 * table-driven test has a _data slot that Qt Test runs first to fill the rows; the slot of the
 * same name then runs once per row and pulls its values out with QFETCH. Columns and fetches are
 * tied together only by name and type, so both must change together.
 */
#include "medicine_suggestion.h"
#include "purchase_math.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

using Scheme = std::optional<std::pair<int, int>>;
// The alias is needed because the macro would take the comma inside std::pair<int, int> as the
// start of a second argument.
Q_DECLARE_METATYPE(Scheme)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(QList<BillLine>)
Q_DECLARE_METATYPE(BillTotals)

class TestPurchaseMath : public QObject
{
    Q_OBJECT

private slots:
    // A BillLine is filled here as discount percent, free strips, GST percent, strips, rate. For {
    // 10, 0, 12, 10, 100 }: 10 × 100 = 1000, less 10% leaves 900 taxable and 100 discount, 12% of
    // 900 is 108, total 1008.
    void billTotals_sumsUnrounded_data()
    {
        QTest::addColumn<QList<BillLine>>("lines");
        QTest::addColumn<BillTotals>("expected");
        QTest::newRow("empty") << QList<BillLine> {} << BillTotals { 0, 0, 0, 0 };
        QTest::newRow("qty 10 rate 100 disc 10 gst 12")
            << QList<BillLine> { { 10, 0, 12, 10, 100 } } << BillTotals { 900, 100, 108, 1008 };
        QTest::newRow("free strips are not priced")
            << QList<BillLine> { { 0, 5, 5, 2, 50 } } << BillTotals { 100, 0, 5, 105 };
        // GST is worked out at each line's own percentage: 12% of 900 plus 18% of 3 × 10.5 = 31.5,
        // that is 108 + 5.67.
        QTest::newRow("two lines add up") << QList<BillLine> { { 10, 0, 12, 10, 100 }, { 0, 1, 18, 3, 10.5 } }
                                          << BillTotals { 931.5, 100, 108 + 31.5 * 0.18, 931.5 + 108 + 31.5 * 0.18 };
        // 0.333 at 5% gives 0.01665 tax and 0.34965 in total; rounding to two decimals would miss
        // these.
        QTest::newRow("no rounding") << QList<BillLine> { { 0, 0, 5, 1, 0.333 } }
                                     << BillTotals { 0.333, 0, 0.333 * 5 / 100, 0.333 + 0.333 * 5 / 100 };
    }
    void billTotals_sumsUnrounded()
    {
        TestEnvironment env;
        QFETCH(QList<BillLine>, lines);
        QFETCH(BillTotals, expected);
        const BillTotals t = billTotals(lines);
        QCOMPARE(t.taxable, expected.taxable);
        QCOMPARE(t.discount, expected.discount);
        QCOMPARE(t.gst, expected.gst);
        QCOMPARE(t.total, expected.total);
    }

    // A scheme is two whole numbers joined by a single plus. 0+0 is still a value, distinct from
    // the empty optional that stands for unreadable text.
    void parseScheme_readsBoughtPlusFree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Scheme>("expected");
        QTest::newRow("10+1") << "10+1" << Scheme { { 10, 1 } };
        QTest::newRow("blanks around each part") << "  10 +  1 " << Scheme { { 10, 1 } };
        QTest::newRow("0+0") << "0+0" << Scheme { { 0, 0 } };
        QTest::newRow("10+ alone") << "10+" << Scheme {};
        QTest::newRow("10x1") << "10x1" << Scheme {};
        QTest::newRow("10+1+1") << "10+1+1" << Scheme {};
        QTest::newRow("empty") << "" << Scheme {};
        QTest::newRow("negative") << "-10+1" << Scheme {};
        QTest::newRow("too long for an integer") << "99999999999999999999+1" << Scheme {};
    }
    void parseScheme_readsBoughtPlusFree()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(Scheme, expected);
        QCOMPARE(parseScheme(text), expected);
    }

    // Month-and-year forms mean the last day of that month, while a full ISO date keeps its own
    // day: 07/28 gives 2028-07-31, but 2028-07-15 stays the 15th. Unreadable text gives the empty
    // optional.
    void parseExpiry_readsEveryAcceptedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDate>>("expected");
        const std::optional<QDate> july2028 = QDate(2028, 7, 31);
        const std::optional<QDate> none;
        QTest::newRow("iso") << "2028-07-31" << july2028;
        QTest::newRow("iso mid month") << "2028-07-15" << std::optional<QDate>(QDate(2028, 7, 15));
        QTest::newRow("iso with a time") << "2025-03-07 00:00:00" << std::optional<QDate>(QDate(2025, 3, 7));
        QTest::newRow("iso with a T time") << "2025-03-07T10:20:30" << std::optional<QDate>(QDate(2025, 3, 7));
        QTest::newRow("iso out of range") << "2027-13-01" << none;
        QTest::newRow("07/2028") << "07/2028" << july2028;
        QTest::newRow("7-2028") << "7-2028" << july2028;
        QTest::newRow("07/28") << "07/28" << july2028;
        QTest::newRow("blanks around") << "  07/28  " << july2028;
        QTest::newRow("leap february") << "2/2028" << std::optional<QDate>(QDate(2028, 2, 29));
        QTest::newRow("plain february") << "02/2027" << std::optional<QDate>(QDate(2027, 2, 28));
        QTest::newRow("december") << "12/30" << std::optional<QDate>(QDate(2030, 12, 31));
        // Two-digit years change century between 49 and 50, so moving the limit by one breaks this
        // row or the next.
        QTest::newRow("49 is 2049") << "07/49" << std::optional<QDate>(QDate(2049, 7, 31));
        QTest::newRow("50 is 1950") << "07/50" << std::optional<QDate>(QDate(1950, 7, 31));
        QTest::newRow("month 13") << "13/2028" << none;
        QTest::newRow("month 0") << "0/28" << none;
        QTest::newRow("year and month only") << "2028-07" << none;
        QTest::newRow("words") << "July 2028" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blank") << "   " << none;
        QTest::newRow("null text") << "null" << none;
        QTest::newRow("three digit month") << "007/2028" << none;
        // A tail after the day is accepted when a space or a T parts it from the date, as in the
        // two time rows above.
        QTest::newRow("time without date part") << "2025-03-07garbage" << none;
    }
    void parseExpiry_readsEveryAcceptedForm()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(std::optional<QDate>, expected);
        QCOMPARE(parseExpiry(text), expected);
    }

    void fmtExp_showsMonthAndYear_data()
    {
        QTest::addColumn<std::optional<QDate>>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("31 July 2028") << std::optional<QDate>(QDate(2028, 7, 31)) << "07/2028";
        QTest::newRow("December") << std::optional<QDate>(QDate(2030, 12, 1)) << "12/2030";
        QTest::newRow("none") << std::optional<QDate>() << "";
        // The optional is filled here but holds an invalid QDate, which must print as nothing,
        // just like no date at all.
        QTest::newRow("invalid date") << std::optional<QDate>(QDate()) << "";
    }
    void fmtExp_showsMonthAndYear()
    {
        TestEnvironment env;
        QFETCH(std::optional<QDate>, date);
        QFETCH(QString, expected);
        QCOMPARE(fmtExp(date), expected);
    }

    // fmtExp drops the day and parseExpiry puts the month's last one back, so 2031-01-31 becomes
    // 01/2031, then the 31st again, then 01/2031.
    void fmtExpOfParseExpiry_roundTrips()
    {
        TestEnvironment env;
        QCOMPARE(fmtExp(parseExpiry(fmtExp(QDate(2031, 1, 31)))), QStringLiteral("01/2031"));
    }

    void medicineSuggestion_readsTextForms_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QString>("category");
        QTest::newRow("all texts") << QByteArray(R"({"name":"Dolo 650","generic_name":"Paracetamol","category":"Tab"})")
                                   << "Dolo 650"
                                   << "Paracetamol"
                                   << "Tab";
        QTest::newRow("no generic name") << QByteArray(R"({"name":"Dolo"})") << "Dolo"
                                         << ""
                                         << "";
        // JSON numbers are taken as their text, while null reads as an empty string just as a
        // missing key does.
        QTest::newRow("numeric name") << QByteArray(R"({"name":650,"generic_name":null,"category":2.5})") << "650"
                                      << ""
                                      << "2.5";
    }
    void medicineSuggestion_readsTextForms()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, generic);
        QFETCH(QString, category);
        const auto s = MedicineSuggestion::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(s.name, name);
        QCOMPARE(s.genericName, generic);
        QCOMPARE(s.category, category);
    }
};

// The tests need no window, so a QCoreApplication is enough. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPurchaseMath)
#include "test_purchase_math.moc"
