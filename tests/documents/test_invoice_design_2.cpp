/*
 * Prints sample bills in design 2 and checks the finished PDF from the outside, by its text, its
 * word positions and its rendered pixels. The data-driven tests come in pairs: Qt Test calls the
 * slot ending in _data first, then runs the plain slot once for each row, which fetches its
 * columns by name. Each run creates its own TestEnvironment, so a test does not build on what an
 * earlier one printed.
 */
#include "test_invoice_design_2_to_5_tools.h"

#include <QTest>

namespace {

/// Pixels whose red, green and blue differ: any colour at all.
int colouredPixels(const QImage &image)
{
    // Each scan line is read as 32-bit QRgb values, so the image must have a 32-bit pixel format.
    // A pixel of (90, 90, 90) is passed over, one of (0, 128, 0) is counted.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++coloured;
        }
    }
    return coloured;
}

} // namespace

class TestInvoiceDesign2 final : public QObject
{
    Q_OBJECT

private slots:
    void everyPage_isGreyScaleOnly_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("grey");
        QTest::newRow("design 2, fixture") << 2 << 0 << true;
        QTest::newRow("design 2, three pages") << 2 << 60 << true;
        // The same check sees the green of design 1.
        QTest::newRow("design 1 is coloured") << 1 << 0 << false;
    }
    void everyPage_isGreyScaleOnly()
    {
        QFETCH(int, design);
        QFETCH(int, lines);
        QFETCH(bool, grey);
        TestEnvironment env;
        const InvoiceData d = lines > 0 ? DesignPdf::manyLines(lines) : fixtureInvoice();
        const QString pdf = DesignPdf::print(env, d, design);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY(pages >= (lines > 0 ? 2 : 1));
        QTemporaryDir dir;
        int coloured = 0;
        for (int page = 1; page <= pages; ++page) {
            const QImage image = DesignPdf::renderPage(pdf, page, 150, dir);
            // A null image has no rows and would add 0 coloured pixels, so a page that failed to
            // render would pass as grey.
            QVERIFY(!image.isNull());
            coloured += colouredPixels(image);
        }
        // For design 1 grey is false, so that row passes only if at least one pixel is coloured,
        // which shows that the count can fail.
        QCOMPARE(coloured == 0, grey);
    }

    void optionalRows_followTheBill_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("customerPhone");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("no discount") << 0.0 << "9876543210" << QStringList{"Phone: 9876543210"}
                                     << QStringList{"Discount"};
        QTest::newRow("discount 10") << 10.0 << "9876543210" << QStringList{"SGST Rs. 3.25", "Discount -Rs. 10.00"}
                                     << QStringList{};
        // The shop's own line also begins with "Phone: 98", so the absent text carries enough of
        // the customer's digits to tell the two numbers apart.
        QTest::newRow("walk-in without phone") << 0.0 << "" << QStringList{"BILLED TO"} << QStringList{"Phone: 98765"};
    }
    void optionalRows_followTheBill()
    {
        QFETCH(double, discount);
        QFETCH(QString, customerPhone);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.discount = discount;
        d.invoice.customerPhone = customerPhone;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 2));
        for (const QString &p : present)
            QVERIFY2(DesignPdf::contains(text, p), qPrintable(p + QStringLiteral(" missing in: ") + text));
        for (const QString &a : absent)
            QVERIFY2(!DesignPdf::contains(text, a), qPrintable(a + QStringLiteral(" unexpected in: ") + text));
    }

    void paidInFull_stillPrintsTheBalanceBox()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        // The fixture's grand total is 120.00 + 3.25 + 3.25 = 126.50, so paying 126.5 goes with a
        // due amount of 0.
        d.invoice.paidAmount = 126.5;
        d.invoice.dueAmount = 0;
        const QString pdf = DesignPdf::print(env, d, 2);
        const QString text = DesignPdf::flatText(pdf);
        QVERIFY2(DesignPdf::contains(text, QLatin1String("Balance due Rs. 0.00")), qPrintable(text));
        // White words on the black box: the box is there under them.
        QTemporaryDir dir;
        const QImage page = DesignPdf::renderPage(pdf, 1, 72, dir);
        const auto words = PdfTools::words(pdf);
        const auto balance = std::find_if(words.begin(), words.end(),
                                          [](const PdfTools::Word &w) { return w.text == QLatin1String("Balance"); });
        QVERIFY(balance != words.end());
        // At 72 dpi one pixel is one point, so word coordinates serve as pixel positions. The
        // sample lies 4 points left of the word at half its height, clear of the white letters.
        const QColor left = DesignPdf::pixelAt(page, balance->xMin - 4, (balance->yMin + balance->yMax) / 2, 72);
        QVERIFY2(DesignPdf::near(left, Qt::black, 8), qPrintable(left.name()));
    }

    void cancelledBill_carriesNoStatusOrClinicFields()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.status = QStringLiteral("cancelled");
        d.invoice.patientId = 42;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 2));
        // The capitals matter: the fixture bill prints "Paid Rs. 100.00" in this design, and that
        // must not count as "PAID".
        for (const char *absent : {"CANCELLED", "P-000042", "Patient", "Doctor", "PAID"})
            QVERIFY2(!DesignPdf::contains(text, QLatin1String(absent)), absent);
        // One text that has to be there, since an empty page would satisfy the loop above.
        QVERIFY(DesignPdf::contains(text, QLatin1String("Grand Total Rs. 126.50")));
    }
};

QTEST_MAIN(TestInvoiceDesign2)
#include "test_invoice_design_2.moc"
