/*
 * Pins down how amounts and dates are written and how a typed amount is read back. Each table of
 * rows feeds the slot of the same name without "_data", which calls the function under test and
 * compares its text. The formatters differ in how they treat paise: whole rupees, two decimals
 * throughout, or decimals when there are paise to show. The last test joins both directions, since
 * the text put into a money field must read back as the same amount.
 */
#include "formats.h"
#include "money_input.h"

#include <QTest>

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void fmtMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("\u20B90");
        QTest::newRow("999.4") << 999.4 << QStringLiteral("\u20B9999");
        // A half rounds away from zero, and grouping follows the rounding: 999.5 becomes 1000
        // first and so gains its comma.
        QTest::newRow("999.5") << 999.5 << QStringLiteral("\u20B91,000");
        QTest::newRow("millions") << 1234567.89 << QStringLiteral("\u20B91,234,568");
        // Away from zero holds below zero too: -1234.5 goes to -1,235, not up to -1,234.
        QTest::newRow("negative half") << -1234.5 << QStringLiteral("-\u20B91,235");
        // The sign comes from the rounded amount, so -0.4 does not show as minus zero.
        QTest::newRow("small negative") << -0.4 << QStringLiteral("\u20B90");
        // Digits are grouped in threes, so a lakh is 100,000 and not 1,00,000.
        QTest::newRow("lakh") << 100000.0 << QStringLiteral("\u20B9100,000");
        // Rounding half to even would give 2 here.
        QTest::newRow("2.5") << 2.5 << QStringLiteral("\u20B93");
        // NaN is written as zero, so no "nan" reaches the text.
        QTest::newRow("nan") << qQNaN() << QStringLiteral("\u20B90");
        // The double sum is 1572.4999…; in paise it is exactly half a rupee.
        QTest::newRow("sum at a half") << (663.16 + 593.81 + 315.53) << QStringLiteral("\u20B91,573");
        // Rounded once: through paise (₹1.50) it would read ₹2.
        QTest::newRow("1.499") << 1.499 << QStringLiteral("\u20B91");
        QTest::newRow("-1.499") << -1.499 << QStringLiteral("-\u20B91");
        QTest::newRow("0.4999") << 0.4999 << QStringLiteral("\u20B90");
        QTest::newRow("a half held below") << (0.1 + 0.2 + 0.2) << QStringLiteral("\u20B91");
    }
    void fmtMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // The leading :: is needed: inside the class the plain name finds this slot, which takes
        // no argument, instead of the free function.
        QCOMPARE(::fmtMoney(amount), text);
    }

    void paise_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("sum") << (663.16 + 593.81 + 315.53) << QStringLiteral("\u20B91,572.50")
                             << QStringLiteral("1572.50");
        QTest::newRow("whole") << 1500.0 << QStringLiteral("\u20B91,500.00") << QStringLiteral("1500.00");
        QTest::newRow("negative") << -100.0 << QStringLiteral("-\u20B9100.00") << QStringLiteral("-100.00");
        // The rupee part is 0 and has no sign of its own, so the minus must come from the whole
        // amount of -5 paise.
        QTest::newRow("a paisa below zero") << -0.05 << QStringLiteral("-\u20B90.05") << QStringLiteral("-0.05");
        QTest::newRow("lakhs") << 1234567.891 << QStringLiteral("\u20B91,234,567.89") << QStringLiteral("1234567.89");
        QTest::newRow("nan") << qQNaN() << QStringLiteral("\u20B90.00") << QStringLiteral("0.00");
        // Written halves of a paisa that the double holds a hair below.
        QTest::newRow("0.285") << 0.285 << QStringLiteral("\u20B90.29") << QStringLiteral("0.29");
        QTest::newRow("1.005") << 1.005 << QStringLiteral("\u20B91.01") << QStringLiteral("1.01");
        QTest::newRow("-1.005") << -1.005 << QStringLiteral("-\u20B91.01") << QStringLiteral("-1.01");
        // The counterpart to 1.005: 100.49 paise must still round down, so whatever lifts a half
        // held a hair low has to stay well below a hundredth of a paisa.
        QTest::newRow("1.0049") << 1.0049 << QStringLiteral("\u20B91.00") << QStringLiteral("1.00");
        // Far beyond an int the double's error is wider than a paisa's
        // fraction: a whole amount must not be taken for a half.
        QTest::newRow("beyond int") << 5e12 << QStringLiteral("\u20B95,000,000,000,000.00")
                                    << QStringLiteral("5000000000000.00");
        // Doubles near 3e12 lie about 0.0005 apart, so the added paisa survives in the sum and has
        // to show. The total in paise, about 3e14, needs more than 32 bits.
        QTest::newRow("beyond int and a paisa")
            << (3e12 + 0.01) << QStringLiteral("\u20B93,000,000,000,000.01") << QStringLiteral("3000000000000.01");
        QTest::newRow("large, below a half")
            << 123456789.494 << QStringLiteral("\u20B9123,456,789.49") << QStringLiteral("123456789.49");
        // The nearest double lies about 5e-9 below the written half, against about 1e-16 for
        // 1.005, so the allowance for a half held low has to suit the size of the amount. The row
        // before it, at 49.4 paise, must not be lifted by the same allowance.
        QTest::newRow("large, a written half")
            << 123456789.005 << QStringLiteral("\u20B9123,456,789.01") << QStringLiteral("123456789.01");
    }
    void paise()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QString, plain);
        QCOMPARE(fmtMoneyPaise(amount), shown);
        // Both texts start from the same double, so the grouped and the plain form must agree on
        // the rounding. plainPaise takes the result of toPaise, not rupees.
        QCOMPARE(plainPaise(toPaise(amount)), plain);
    }

    void fmtAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Paise are written with two digits or left out: 350.5 gives 350.50, while 1000 gives
        // 1,000 without ".00".
        QTest::newRow("a fee with paise") << 350.50 << QStringLiteral("\u20B9350.50");
        QTest::newRow("paise alone") << 0.60 << QStringLiteral("\u20B90.60");
        QTest::newRow("whole") << 1000.0 << QStringLiteral("\u20B91,000");
        // The half rupee is kept here, where fmtMoney rounds the same amount to -1,235.
        QTest::newRow("negative") << -1234.5 << QStringLiteral("-\u20B91,234.50");
        QTest::newRow("large") << 553846.85 << QStringLiteral("\u20B9553,846.85");
        QTest::newRow("a paisa below zero") << -0.05 << QStringLiteral("-\u20B90.05");
        // The amount is rounded to paise first: 1.005 counts as 101 paise, so the decimals are
        // shown.
        QTest::newRow("half a paisa held low") << 1.005 << QStringLiteral("\u20B91.01");
        QTest::newRow("nan") << qQNaN() << QStringLiteral("\u20B90");
    }
    void fmtAmount()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(::fmtAmount(amount), text);
    }

    void fmtDate_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("date") << QStringLiteral("2024-03-05") << QStringLiteral("05/03/2024");
        // The time of day is dropped.
        QTest::newRow("date-time") << QStringLiteral("2024-03-05 14:20:00") << QStringLiteral("05/03/2024");
        QTest::newRow("slashes") << QStringLiteral("05/03/2024") << QStringLiteral("05/03/2024");
        // Text that is not a zero-padded year-month-day is returned as it came, as is a date
        // already written with slashes.
        QTest::newRow("short") << QStringLiteral("2024-3-5") << QStringLiteral("2024-3-5");
        // A null QString compares equal to an empty one, so this row does not tell the two apart.
        QTest::newRow("empty") << QString() << QString();
    }
    void fmtDate()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(::fmtDate(in), out);
    }

    void moneyInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read"); // the amount, "empty", or the words under the field

        QTest::newRow("empty is no amount, not 0") << "  "
                                                   << "empty";
        QTest::newRow("number with blanks") << " 200 "
                                            << "200";
        QTest::newRow("two decimals") << "99.99"
                                      << "99.99";
        QTest::newRow("leading point") << ".5"
                                       << "0.5";
        QTest::newRow("trailing point") << "5."
                                        << "5";
        // Commas may group in threes or, as in the next row, in the Indian way with twos before a
        // last group of three. Both read as the same million.
        QTest::newRow("western groups") << "1,000,000.50"
                                        << "1000000.5";
        QTest::newRow("indian groups") << "10,00,000.5"
                                       << "1000000.5";
        QTest::newRow("rupee sign and blanks") << " ₹ 1,50,000.50 "
                                               << "150000.5";
        QTest::newRow("rupee sign alone") << "₹"
                                          << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("letters are refused, never read as 0") << "abc"
                                                              << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("a letter after digits") << "12a"
                                               << "Enter the amount as a number, such as 500 or 1,000";
        // The digits after the last comma must number exactly three: "1,00" has two and "1,0000"
        // four, and both are refused instead of being read with the comma dropped.
        QTest::newRow("a comma that groups nothing") << "1,00"
                                                     << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("two commas") << "1,,000"
                                    << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("a group of four") << "1,0000"
                                         << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("exponent") << "1e3"
                                  << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("nan") << "nan"
                             << "Enter the amount as a number, such as 500 or 1,000";
        QTest::newRow("inf") << "inf"
                             << "Enter the amount as a number, such as 500 or 1,000";
        // A well-formed number below zero gets a message about its range, not about its form.
        QTest::newRow("negative") << "-100"
                                  << "Enter an amount of 0 or more";
        // A third decimal is refused, not rounded: 10.255 becomes neither 10.25 nor 10.26.
        QTest::newRow("three decimals") << "10.255"
                                        << "Enter the amount with at most 2 decimals";
        QTest::newRow("too large") << "2000000000000"
                                   << "The amount is too large";
    }
    void moneyInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        const MoneyInput::Reading r = MoneyInput::read(typed);
        QString got = r.empty ? QStringLiteral("empty") : r.problem.value_or(QString());
        // Writes the value with two decimals, then cuts closing zeros and a bare point: 99.99
        // stays, 0.50 becomes 0.5 and 200.00 becomes 200. The point that 'f' with 2 writes keeps
        // the zeros of 200 itself from being cut.
        if (r.value)
            got = QString::number(*r.value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        QCOMPARE(got, read);
        // A value is present exactly when the text was neither empty nor refused, so callers can
        // rely on one of the three outcomes.
        QCOMPARE(r.value.has_value(), !r.empty && !r.refused());
        // Every amount the rule reads can be typed into a money field.
        if (r.value)
            QVERIFY(MoneyInput::mayBecomeAmount(typed));
    }

    // The optional second argument names the amount inside the messages, and the article follows
    // it: "a paid amount" here, "an amount" by default.
    void moneyInput_namesTheAmountAndShowsItBack()
    {
        QCOMPARE(*MoneyInput::read(QStringLiteral("12a"), QStringLiteral("paid amount")).problem,
            QStringLiteral("Enter the paid amount as a number, such as 500 or 1,000"));
        QCOMPARE(*MoneyInput::read(QStringLiteral("-1"), QStringLiteral("paid amount")).problem,
            QStringLiteral("Enter a paid amount of 0 or more"));
        // Typing toward an amount passes; a letter or a third decimal never gets in.
        QVERIFY(MoneyInput::mayBecomeAmount(QStringLiteral("₹1,0")));
        // A lone minus passes while typing, although read() refuses negative amounts. The refusal
        // then comes from read() with its own message.
        QVERIFY(MoneyInput::mayBecomeAmount(QStringLiteral("-")));
        QVERIFY(!MoneyInput::mayBecomeAmount(QStringLiteral("12a")));
        QVERIFY(!MoneyInput::mayBecomeAmount(QStringLiteral("1.234")));
        // Shown again as the amount reads everywhere, and read back to itself.
        for (const double amount : { 350.5, 249.6, 250.0, 100000.05, 0.6 }) {
            // The loop ties three functions together: 249.6 becomes "249.60", equals fmtAmount
            // without the rupee sign, and reads back as 249.6. For 100000.05 the text has a comma,
            // which read() must accept.
            const QString text = MoneyInput::fieldText(amount);
            QCOMPARE(::fmtAmount(amount), QStringLiteral("₹") + text);
            QCOMPARE(*MoneyInput::read(text).value, amount);
        }
        // The loop compares the functions with each other; these two lines fix the text itself.
        QCOMPARE(MoneyInput::fieldText(350.5), QStringLiteral("350.50"));
        QCOMPARE(MoneyInput::fieldText(250.0), QStringLiteral("250"));
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
