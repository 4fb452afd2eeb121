/*
 * Fixes the exact wording of the small texts on an invoice: dates, amounts, payment status,
 * patient number, the shop's contact line and the PDF's file name. The functions under test turn
 * plain values or a SaleInvoice into strings, so each test is a table of inputs and expected texts
 * with no state carried between rows. The rows that matter most are the odd ones, such as missing
 * values, rounding near zero and unusual characters.
 */
#include "invoice_text.h"

#include "sale_invoice.h"

#include "test_platform.h"

#include <QTest>

#include <optional>

// Lets QTest carry an optional int as a column type, which the patient number table needs. The
// macro has to stand at file scope, ahead of its use.
Q_DECLARE_METATYPE(std::optional<int>)

class TestInvoiceText final : public QObject
{
    Q_OBJECT

private slots:
    // The clock time is taken as written and any zone is ignored: converting 23:30Z to Indian time
    // would print 05:00 on the next day. Seconds are cut off, not rounded.
    void dateAndTime_readIsoTextsWithoutZoneConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("blank separated") << "2024-03-05 14:07:00" << "05/03/2024" << "14:07";
        QTest::newRow("T and zone kept as written") << "2024-03-05T23:30:00Z" << "05/03/2024" << "23:30";
        QTest::newRow("offset") << "2024-03-05T01:15:30+05:30" << "05/03/2024" << "01:15";
        QTest::newRow("fraction") << "2024-12-31 09:05:07.123456" << "31/12/2024" << "09:05";
        QTest::newRow("no seconds") << "2024-03-05 14:07" << "05/03/2024" << "14:07";
        // A date without a time reads as midnight, whereas a text without a valid date gives an
        // empty time.
        QTest::newRow("date alone") << "2024-03-05" << "05/03/2024" << "00:00";
        // Text that is no date is shown as it came, but only its first ten characters; "yesterday"
        // has nine and so stays whole.
        QTest::newRow("no date, long") << "05-03-2024xx" << "05-03-2024" << "";
        // The shape is right but the day does not exist, so it is treated as no date instead of
        // rolling over into March.
        QTest::newRow("impossible day") << "2024-02-30 10:00:00" << "2024-02-30" << "";
        QTest::newRow("short text") << "yesterday" << "yesterday" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void dateAndTime_readIsoTextsWithoutZoneConversion()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QCOMPARE(InvoiceText::date(text), date);
        QCOMPARE(InvoiceText::time(text), time);
    }

    void money_hasTwoDecimalsAndNoGroups_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << 0.0 << "Rs. 0.00" << "0.00";
        QTest::newRow("2.5") << 2.5 << "Rs. 2.50" << "2.50";
        QTest::newRow("1234.5") << 1234.5 << "Rs. 1234.50" << "1234.50";
        QTest::newRow("1250") << 1250.0 << "Rs. 1250.00" << "1250.00";
        QTest::newRow("negative") << -5.0 << "Rs. -5.00" << "-5.00";
        // Plain two-decimal formatting would print -0.00 here, so the sign has to go once the
        // amount rounds to zero.
        QTest::newRow("tiny negative is no minus zero") << -0.001 << "Rs. 0.00" << "0.00";
    }
    void money_hasTwoDecimalsAndNoGroups()
    {
        TestEnvironment env;
        QFETCH(double, amount);
        QFETCH(QString, money);
        QFETCH(QString, plain);
        QCOMPARE(InvoiceText::money(amount), money);
        QCOMPARE(InvoiceText::plainAmount(amount), plain);
    }

    // Cancellation is decided first, then whether anything is due, and only then whether something
    // was paid. A due of 0.004 is below half a paisa (0.005) and counts as settled.
    void statusLabel_followsCancellationAndDues_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("label");
        QTest::newRow("due under half a paisa") << "completed" << 100.0 << 0.004 << "PAID";
        QTest::newRow("nothing paid") << "completed" << 0.0 << 10.0 << "UNPAID";
        QTest::newRow("part paid") << "completed" << 5.0 << 10.0 << "PARTIAL PAID";
        QTest::newRow("cancelled whatever the amounts") << "cancelled" << 5.0 << 10.0 << "CANCELLED";
    }
    void statusLabel_followsCancellationAndDues()
    {
        TestEnvironment env;
        QFETCH(QString, status);
        QFETCH(double, paid);
        QFETCH(double, due);
        QFETCH(QString, label);
        SaleInvoice inv;
        inv.status = status;
        inv.paidAmount = paid;
        inv.dueAmount = due;
        QCOMPARE(InvoiceText::statusLabel(inv), label);
    }

    // Zero is treated like a missing id and gives a dash. Six digits is a minimum width: 42 gains
    // four zeros, while a seven-digit id is printed in full.
    void patientIdLabel_padsToSixDigits_data()
    {
        QTest::addColumn<std::optional<int>>("id");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << std::optional<int>() << "—";
        QTest::newRow("zero") << std::optional<int>(0) << "—";
        QTest::newRow("42") << std::optional<int>(42) << "P-000042";
        QTest::newRow("longer is not cut") << std::optional<int>(1234567) << "P-1234567";
    }
    void patientIdLabel_padsToSixDigits()
    {
        TestEnvironment env;
        QFETCH(std::optional<int>, id);
        QFETCH(QString, label);
        SaleInvoice inv;
        inv.patientId = id;
        QCOMPARE(InvoiceText::patientIdLabel(inv), label);
    }

    // The separator stands only between parts that are present, so a missing phone or licence
    // leaves no stray bar at either end or in the middle.
    void metaLine_joinsOnlyTheGivenParts_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("licence");
        QTest::addColumn<QString>("line");
        QTest::newRow("all") << "9800000000" << "19ABCDE1234F1Z5" << "DL-77"
                             << "Phone: 9800000000  |  GSTIN: 19ABCDE1234F1Z5  |  D.L. No.: DL-77";
        QTest::newRow("gstin only") << "" << "19ABCDE1234F1Z5" << "" << "GSTIN: 19ABCDE1234F1Z5";
        QTest::newRow("phone and licence") << "98" << "" << "DL-1" << "Phone: 98  |  D.L. No.: DL-1";
        QTest::newRow("none") << "" << "" << "" << "";
    }
    void metaLine_joinsOnlyTheGivenParts()
    {
        TestEnvironment env;
        QFETCH(QString, phone);
        QFETCH(QString, gstin);
        QFETCH(QString, licence);
        QFETCH(QString, line);
        QCOMPARE(InvoiceText::metaLine(phone, gstin, licence), line);
    }

    // Each refused character becomes one underscore, so the length is kept: the colon and
    // backslash after C give two. Dots inside the number stay, as "../" is harmless to the name
    // once its slash is replaced.
    void fileName_cannotLeaveTheChosenFolder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain number stays") << "INV-7" << "invoice_INV-7.pdf";
        QTest::newRow("slashes") << "2024/03/15" << "invoice_2024_03_15.pdf";
        QTest::newRow("parent folder") << "../../etc/x" << "invoice_.._.._etc_x.pdf";
        QTest::newRow("backslash and drive") << "C:\\Windows\\x" << "invoice_C__Windows_x.pdf";
        QTest::newRow("refused characters") << "A*B?\"<>|" << "invoice_A_B_____.pdf";
        QTest::newRow("control characters") << QStringLiteral("A\nB\tC") << "invoice_A_B_C.pdf";
        // Dots and blanks at the end are removed together, however they alternate, before the
        // extension is added.
        QTest::newRow("trailing dots and blanks") << "INV. . " << "invoice_INV.pdf";
        QTest::newRow("non-ASCII kept") << "বিল-৭" << "invoice_বিল-৭.pdf";
    }
    void fileName_cannotLeaveTheChosenFolder()
    {
        TestEnvironment env;
        QFETCH(QString, number);
        QFETCH(QString, file);
        QCOMPARE(InvoiceText::fileName(number), file);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceText)
#include "test_invoice_text.moc"
