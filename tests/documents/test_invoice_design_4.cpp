/*
 * Checks design 4 of the printed bill in two ways. Most tests change fields of the fixture bill,
 * print it and look for captions and amounts in the PDF's text, in drawing order and with blanks
 * ignored. The last one prints a bill long enough for several pages, renders each page to an image
 * and samples pixels to find the coloured bar at the left edge. Amounts are expected as stored in
 * the invoice, since the tests change them one by one without recomputing the others.
 */
#include "test_invoice_design_2_to_5_tools.h"

#include <QTest>

namespace {

const QColor kAccent(0x15, 0x96, 0x6B);
// At 60 dpi one pixel covers 1.2 points, which is coarse but enough for a bar 7 mm (about 20
// points) wide.
constexpr int kDpi = 60;

} // namespace

class TestInvoiceDesign4 final : public QObject
{
    Q_OBJECT

private slots:
    // The label depends on status, paid and due together. A due of 0.004 prints as 0.00 and so
    // must count as paid, while "cancelled" wins over any due amount.
    void statusStrip_showsTheBillsStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("label");
        QTest::newRow("part paid") << "completed" << 100.0 << 26.5 << "PARTIAL PAID";
        QTest::newRow("paid in full") << "completed" << 126.5 << 0.0 << "PAID";
        QTest::newRow("under half a paisa due") << "completed" << 126.5 << 0.004 << "PAID";
        QTest::newRow("nothing paid") << "completed" << 0.0 << 126.5 << "UNPAID";
        QTest::newRow("cancelled with a due") << "cancelled" << 100.0 << 26.5 << "CANCELLED";
    }
    void statusStrip_showsTheBillsStatus()
    {
        QFETCH(QString, status);
        QFETCH(double, paid);
        QFETCH(double, due);
        QFETCH(QString, label);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.status = status;
        d.invoice.paidAmount = paid;
        d.invoice.dueAmount = due;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        // Keeping "STATUS" and the label in one piece makes them adjacent. Without the prefix, the
        // expected "PAID" would also be found inside "UNPAID" and "PARTIAL PAID".
        const QString order = DesignPdf::missingInOrder(
            text, {"INVOICE DATE 05/03/2024", "TIME 14:07", "PAYMENT MODE UPI", "STATUS " + label, "PATIENT / CUSTOMER"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        // A cancelled bill still prints every amount.
        QVERIFY(DesignPdf::contains(text, QLatin1String("TOTAL Rs. 126.50")));
        QVERIFY(DesignPdf::contains(text, QStringLiteral("Amount Paid Rs. %1").arg(paid, 0, 'f', 2)));
        QVERIFY(DesignPdf::contains(text, QStringLiteral("Balance Due Rs. %1").arg(due, 0, 'f', 2)));
    }

    // Ids are padded with zeros to six digits, so 42 gives "P-000042", but a longer id is not cut.
    // An id of 0 is treated like no id at all, although the optional then holds a value.
    void patientBox_showsThePatientIdAndDashesForTheClinic_data()
    {
        QTest::addColumn<std::optional<int>>("patientId");
        QTest::addColumn<QString>("shown");
        QTest::newRow("patient 42") << std::optional<int>(42) << "P-000042";
        QTest::newRow("seven digits kept whole") << std::optional<int>(1234567) << "P-1234567";
        QTest::newRow("no patient") << std::optional<int>() << "—";
        QTest::newRow("id 0") << std::optional<int>(0) << "—";
    }
    void patientBox_showsThePatientIdAndDashesForTheClinic()
    {
        QFETCH(std::optional<int>, patientId);
        QFETCH(QString, shown);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.patientId = patientId;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        // The doctor and prescription fields read a dash in every row, whatever the patient id,
        // and the shop's name stands as the dispenser.
        const QString order = DesignPdf::missingInOrder(
            text, {"PATIENT / CUSTOMER", "Rahul Das", "Mobile: 9876543210", "Doctor —", "Patient ID " + shown,
                   "Prescription —", "Prescription reference: — | Dispensed by: Shanti Medical Hall"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
    }

    void withoutCustomerPhone_thereIsNoMobileLine()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.customerPhone.clear();
        d.invoice.customerName = QStringLiteral("Walk-in");
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        QVERIFY(DesignPdf::contains(text, QLatin1String("Walk-in")));
        // "Mobile:" labels the customer's line alone in this design, so the whole document can be
        // searched for it without excluding the shop's number.
        QVERIFY2(!DesignPdf::contains(text, QLatin1String("Mobile:")), qPrintable(text));
    }

    void lineCount_namesItemsInTheTitleRow_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << 0 << "0 Items";
        QTest::newRow("one") << 1 << "1 Item";
        QTest::newRow("two") << 2 << "2 Items";
    }
    void lineCount_namesItemsInTheTitleRow()
    {
        QFETCH(int, lines);
        QFETCH(QString, count);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        // `mid` keeps the first `lines` items, so the "two" row needs a fixture with at least two.
        // With none left, the table heading and the amount in words are still expected.
        d.items = d.items.mid(0, lines);
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        const QString order =
            DesignPdf::missingInOrder(text, {"MEDICINE DETAILS " + count, "# Item Batch Expiry Qty MRP Amount",
                                             "AMOUNT IN WORDS"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        // "1 Item" is also the beginning of "1 Items", so the ordered search above would accept a
        // wrong plural; this check rules it out.
        if (lines == 1)
            QVERIFY(!DesignPdf::contains(text, QLatin1String("1 Items")));
    }

    // GST of 6.50 splits evenly into 3.25 and 3.25. For 0.05 each half is 0.025, and rounding both
    // the same way would add up to 0.06 or 0.04 instead of 0.05.
    void summary_alwaysShowsDiscountAndHalvesTheGst_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("gst");
        QTest::addColumn<QString>("discountShown");
        QTest::addColumn<QString>("cgstShown");
        QTest::addColumn<QString>("sgstShown");
        QTest::newRow("no discount") << 0.0 << 6.5 << "Rs. 0.00" << "Rs. 3.25" << "Rs. 3.25";
        QTest::newRow("discount 50") << 50.0 << 6.5 << "-Rs. 50.00" << "Rs. 3.25" << "Rs. 3.25";
        // The halves add up to the GST charged: the central one takes the odd paisa.
        QTest::newRow("five paise of GST") << 0.0 << 0.05 << "Rs. 0.00" << "Rs. 0.03" << "Rs. 0.02";
    }
    void summary_alwaysShowsDiscountAndHalvesTheGst()
    {
        QFETCH(double, discount);
        QFETCH(double, gst);
        QFETCH(QString, discountShown);
        QFETCH(QString, cgstShown);
        QFETCH(QString, sgstShown);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.discount = discount;
        d.invoice.gstAmount = gst;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        // The total stays at 126.50 even with a discount of 50, because the printed value is the
        // stored grand total. "GRAND" and "TOTAL" are separate pieces, so other text may be drawn
        // between them.
        const QString order = DesignPdf::missingInOrder(
            text, {"PAYMENT SUMMARY", "Subtotal Rs. 120.00", "CGST " + cgstShown, "SGST " + sgstShown,
                   "Discount " + discountShown, "GRAND", "TOTAL Rs. 126.50"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        if (discount == 0)
            QVERIFY(!DesignPdf::contains(text, QLatin1String("-Rs. 0.00")));
    }

    void emptyShopDetails_leaveTheirLinesOutAndCustomerCareReadsDash()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.address.clear();
        d.mobileNumber.clear();
        d.gstin.clear();
        d.licenseNumber.clear();
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 4));
        QVERIFY(!DesignPdf::contains(text, QLatin1String("Station Road")));
        QVERIFY(!DesignPdf::contains(text, QLatin1String("GSTIN")));
        QVERIFY(!DesignPdf::contains(text, QLatin1String("D.L. No.")));
        // The search for "Phone: —" starts after "CUSTOMER CARE", so a dash printed earlier on the
        // bill cannot satisfy it.
        const QString order = DesignPdf::missingInOrder(text, {"CUSTOMER CARE", "Phone: —", "Authorised Signatory"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
    }

    void sideBar_runsDownTheLeftEdgeOfEveryPage()
    {
        TestEnvironment env;
        const QString pdf = DesignPdf::print(env, DesignPdf::manyLines(60), 4);
        const int pages = PdfTools::pageCount(pdf);
        // The later pages are the point of this test, so the 60 lines must really overflow the
        // first one.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QTemporaryDir dir;
        // The height of an A4 page in points.
        const double pageHeight = 841.89;
        const double top = Paged::mm(10);
        for (int page = 1; page <= pages; ++page) {
            const QImage image = DesignPdf::renderPage(pdf, page, kDpi, dir);
            QVERIFY(!image.isNull());
            // Inside the bar from just below the top margin to just above the bottom one.
            for (double y = top + 3; y < pageHeight - top - 3; y += 20) {
                // The samples run down the middle of the bar, 20 points apart, which gives 39 on
                // each page. The 3 points left out at both ends keep them clear of blended edge
                // pixels. A point outside the image yields an invalid colour, which `near`
                // rejects.
                const QColor c = DesignPdf::pixelAt(image, Paged::mm(3.5), y, kDpi);
                QVERIFY2(DesignPdf::near(c, kAccent),
                         qPrintable(QStringLiteral("page %1 y %2: %3").arg(page).arg(y).arg(c.name())));
            }
            // Not above the top margin, not below the bottom one, and not wider than 7 mm.
            QVERIFY(DesignPdf::near(DesignPdf::pixelAt(image, Paged::mm(3.5), top - 6, kDpi), Qt::white, 3));
            QVERIFY(DesignPdf::near(DesignPdf::pixelAt(image, Paged::mm(3.5), pageHeight - top + 6, kDpi), Qt::white, 3));
            // Four points beyond the bar's right edge the page must be white again; the tight
            // tolerance of 3 would catch even a pale tint.
            QVERIFY(DesignPdf::near(DesignPdf::pixelAt(image, Paged::mm(7) + 4, pageHeight / 2, kDpi), Qt::white, 3));
        }
    }
};

QTEST_MAIN(TestInvoiceDesign4)
#include "test_invoice_design_4.moc"
