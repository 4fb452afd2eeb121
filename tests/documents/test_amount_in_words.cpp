/*
 * Checks how rupee amounts and whole numbers are spelled in Indian words, with crore, lakh and
 * thousand groups. Each test function runs once for each row of the table built by its _data
 * partner, so a new case needs only a new row. The amount test covers rounding to paise and the
 * upper limit, and holds the spelling function and its yes-or-no companion to the same answer. The
 * whole-number test looks at groups that are zero.
 */
#include "amount_in_words.h"

#include "test_platform.h"

#include <QTest>

class TestAmountInWords final : public QObject
{
    Q_OBJECT

private slots:
    void amount_readsInIndianWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "Zero Rupees Only";
        QTest::newRow("negative") << -25.0 << "Zero Rupees Only";
        // 0.004 is 0.4 paise and rounds to nothing, so it reads like zero; 0.01 further down is
        // the smallest amount here that gets paise words.
        QTest::newRow("below half a paisa") << 0.004 << "Zero Rupees Only";
        QTest::newRow("one") << 1.0 << "Rupees One Only";
        QTest::newRow("twenty one") << 21.0 << "Rupees Twenty One Only";
        QTest::newRow("hundred five") << 105.0 << "Rupees One Hundred Five Only";
        QTest::newRow("hundred ten") << 110.0 << "Rupees One Hundred Ten Only";
        QTest::newRow("thousand") << 1000.0 << "Rupees One Thousand Only";
        QTest::newRow("ninety nine thousand") << 99000.0 << "Rupees Ninety Nine Thousand Only";
        QTest::newRow("lakh") << 100000.0 << "Rupees One Lakh Only";
        QTest::newRow("crore") << 10000000.0 << "Rupees One Crore Only";
        QTest::newRow("hundred crore") << 1000000000.0 << "Rupees One Hundred Crore Only";
        QTest::newRow("crore and lakh gap") << 10000101.0 << "Rupees One Crore One Hundred One Only";
        QTest::newRow("lakhs with paise")
            << 1234567.89
            << "Rupees Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and Eighty Nine Paise Only";
        QTest::newRow("fifty paise") << 250.50 << "Rupees Two Hundred Fifty and Fifty Paise Only";
        QTest::newRow("only paise") << 0.5 << "Rupees Zero and Fifty Paise Only";
        QTest::newRow("one paisa") << 0.01 << "Rupees Zero and One Paise Only";
        // Rounding happens on the whole amount before it is split: 9999.6 paise become 10000,
        // which is 100 rupees and no paise, never "Ninety Nine and One Hundred Paise".
        QTest::newRow("rounds up into the next rupee") << 99.996 << "Rupees One Hundred Only";
        QTest::newRow("rounds down to whole rupee") << 99.004 << "Rupees Ninety Nine Only";
        QTest::newRow("rounds within paise") << 99.994 << "Rupees Ninety Nine and Ninety Nine Paise Only";
        // 10.125 can be held exactly in a double, so this is a true tie: 1012.5 paise become 1013.
        QTest::newRow("half a paisa rounds away from zero") << 10.125 << "Rupees Ten and Thirteen Paise Only";
        // The crore count is itself spelled in Indian groups: 1e12 / 1e7 is 100000 crore, so "One
        // Lakh Crore".
        QTest::newRow("ten lakh crore with paise") << 1e12 << "Rupees One Lakh Crore Only";
        QTest::newRow("just under ten lakh crore")
            << 999999999999.99
            << "Rupees Ninety Nine Thousand Nine Hundred Ninety Nine Crore Ninety Nine Lakh Ninety "
               "Nine Thousand Nine Hundred Ninety Nine and Ninety Nine Paise Only";
        // Past what it can spell, no words at all: never words that disagree with the figure.
        QTest::newRow("past ten lakh crore") << 1.5e12 << "";
        // Doubles of this size are whole rupees apart, so paise can no longer be held.
        QTest::newRow("past whole paise") << 9.5e15 << "";
        QTest::newRow("past the 64-bit range") << 1e20 << "";
        QTest::newRow("not a number") << qQNaN() << "";
        QTest::newRow("infinite") << qInf() << "";
    }
    void amount_readsInIndianWords()
    {
        TestEnvironment env;
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(amountInWords(amount), words);
        // An empty text and a false answer must go together, so a caller can ask first whether
        // there will be words.
        QCOMPARE(spellsAmount(amount), !words.isEmpty());
    }

    void wholeNumber_hasNoEmptyPartsOrDoubleBlanks_data()
    {
        QTest::addColumn<qulonglong>("n");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << 0ULL << "Zero";
        QTest::newRow("19") << 19ULL << "Nineteen";
        QTest::newRow("90") << 90ULL << "Ninety";
        QTest::newRow("100000000") << 100000000ULL << "Ten Crore";
        // This is 200 crore and 5; the lakh, thousand and hundred groups are zero and must leave
        // neither a word nor an extra blank.
        QTest::newRow("2000000005") << 2000000005ULL << "Two Hundred Crore Five";
        // Splits as 1234 crore, 56 lakh, 78 thousand, 901, with a crore count that needs a
        // thousand of its own.
        QTest::newRow("12345678901") << 12345678901ULL
                                     << "One Thousand Two Hundred Thirty Four Crore Fifty Six Lakh Seventy Eight "
                                        "Thousand Nine Hundred One";
    }
    void wholeNumber_hasNoEmptyPartsOrDoubleBlanks()
    {
        TestEnvironment env;
        QFETCH(qulonglong, n);
        QFETCH(QString, words);
        const QString got = numberToIndianWords(n);
        QCOMPARE(got, words);
        QVERIFY(!got.contains(QLatin1String("  ")));
    }
};

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "test_amount_in_words.moc"
