/*
 * Checks design 3 of the printed bill by its text alone. Each test copies the fixture bill,
 * changes a few fields, prints it through `DesignPdf::print` and searches the flattened text of
 * the resulting PDF. Most searches ignore blanks, and `missingInOrder` also fixes the order in
 * which the pieces were drawn. The fields are set independently, so a changed discount or status
 * leaves the stored totals as they were.
 */
#include "test_invoice_design_2_to_5_tools.h"

#include <QTest>

class TestInvoiceDesign3 final : public QObject
{
    Q_OBJECT

private slots:
    void noAmountInWords_anywhere_data()
    {
        QTest::addColumn<double>("grandTotal");
        QTest::newRow("fixture") << 126.5;
        QTest::newRow("whole rupees") << 1000.0;
        QTest::newRow("nothing") << 0.0;
    }
    void noAmountInWords_anywhere()
    {
        QFETCH(double, grandTotal);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.grandTotal = grandTotal;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 3));
        QVERIFY(DesignPdf::contains(text, QStringLiteral("GRAND TOTAL Rs. %1").arg(grandTotal, 0, 'f', 2)));
        // With the blanks taken out and case ignored, "Only" also matches inside a longer word or
        // across two neighbouring words, so fixture text that happens to form one of these would
        // fail here too.
        for (const char *words : {"Rupees", "Only", "Amount in words", "AMOUNT IN WORDS", "Zero"})
            QVERIFY2(!DesignPdf::solid(text).contains(DesignPdf::solid(QLatin1String(words)), Qt::CaseInsensitive), words);
    }

    void discountRow_isAlwaysPrinted_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0.0 << "Discount Rs. 0.00";
        QTest::newRow("ten") << 10.0 << "Discount -Rs. 10.00";
    }
    void discountRow_isAlwaysPrinted()
    {
        QFETCH(double, discount);
        QFETCH(QString, shown);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.discount = discount;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 3));
        // The position matters as well as the text: the discount row must be drawn after the SGST
        // row and before the grand total.
        const QString order = DesignPdf::missingInOrder(text, {"SGST Rs. 3.25", shown, "GRAND TOTAL"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        // A zero discount must not carry the minus sign that a real one gets, as in "-Rs. 10.00".
        QVERIFY(!DesignPdf::contains(text, QLatin1String("-Rs. 0.00")));
    }

    void shopName_isTheSalesmanAndTheClosingLineInCapitals()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.pharmacyName = QStringLiteral("Shanti Medical Hall");
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 3));
        // The name wraps in the narrow column, beside and under its label.
        const QString order = DesignPdf::missingInOrder(text, {"Shanti", "Salesman", "Medical Hall", "MEDICINE DETAILS"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        QVERIFY(DesignPdf::contains(text, QStringLiteral("Doctor —")));
        QVERIFY(DesignPdf::contains(text, QStringLiteral("Prescription —")));
        // `endsWith` requires this to be the last text drawn in the document, so a footer drawn
        // after it would fail. The comparison is case-sensitive, which is what proves the
        // capitals.
        QVERIFY(DesignPdf::solid(text).endsWith(DesignPdf::solid(QStringLiteral("THANK YOU FOR CHOOSING SHANTI MEDICAL HALL"))));
    }

    void walkInWithoutPhone_printsNoPhoneLine()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.customerName = QStringLiteral("Walk-in");
        d.invoice.customerPhone.clear();
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 3));
        QVERIFY(DesignPdf::contains(text, QLatin1String("Walk-in")));
        // The shop's own phone stays in the meta line; the customer's line is gone.
        QCOMPARE(text.count(QLatin1String("Phone: ")), 1);
        // With only one "Phone: " counted, finding the shop's number behind it shows which of the
        // two lines was kept.
        QVERIFY(DesignPdf::contains(text, QLatin1String("Phone: 9830012345")));
    }

    void cancelledBill_printsNoStatusOrPatient()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.status = QStringLiteral("cancelled");
        // Designs 4 and 5 print this id as "P-000042"; here neither the number nor its label may
        // appear.
        d.invoice.patientId = 42;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 3));
        for (const char *absent : {"CANCELLED", "P-000042", "Patient ID", "PARTIAL"})
            QVERIFY2(!DesignPdf::contains(text, QLatin1String(absent)), absent);
    }
};

QTEST_MAIN(TestInvoiceDesign3)
#include "test_invoice_design_3.moc"
