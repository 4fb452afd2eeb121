/*
 * Checks design 5 of the printed bill, first by pixels and then by text. The gradient test
 * measures the blue header band on the first page, samples colours relative to that measured
 * height, and then scans the same area of the later pages for leftover blue. The remaining tests
 * change fields of the fixture bill, print it and search the PDF's text with blanks ignored,
 * expecting dashes for empty values and no status.
 */
#include "test_invoice_design_2_to_5_tools.h"

#include <QTest>

namespace {

const QColor kDeepBlue(0x0B, 0x3F, 0x91);
const QColor kBlue(0x17, 0x69, 0xE0);
// At 72 dpi one pixel is one point, so the band is measured to the nearest point.
constexpr int kDpi = 72;
constexpr double kPageWidth = 595.28;

// Accepts the whole gradient and not just its ends: blue exceeds red by 134 in the deep blue and
// by 201 in the lighter one. White and grey have no such difference and fail.
bool isBandBlue(const QColor &c)
{
    return c.blue() - c.red() > 80 && c.blue() > 120;
}

/// How far down the band reaches at `x` points: the first row that is no longer band blue.
double bandBottomAt(const QImage &page, double x)
{
    // The result is 0 when the top row is already not blue, and the full page height when the blue
    // never ends. The caller's range check turns both into a failure.
    for (int y = 0; y < page.height(); ++y) {
        if (!isBandBlue(DesignPdf::pixelAt(page, x, y * 72.0 / kDpi, kDpi)))
            return y * 72.0 / kDpi;
    }
    return page.height() * 72.0 / kDpi;
}

} // namespace

class TestInvoiceDesign5 final : public QObject
{
    Q_OBJECT

private slots:
    void headerGradient_isOnTheFirstPageOnly()
    {
        TestEnvironment env;
        const QString pdf = DesignPdf::print(env, DesignPdf::manyLines(60), 5);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QTemporaryDir dir;

        const QImage first = DesignPdf::renderPage(pdf, 1, kDpi, dir);
        QVERIFY(!first.isNull());
        // Beside the card the band shows its full height: deep blue at the
        // top-left corner, blue towards the bottom-right.
        const double bottom = bandBottomAt(first, kPageWidth - 4);
        // The positions sampled below are derived from `bottom`, so a missing or endless band has
        // to stop the test here.
        QVERIFY2(bottom > 100 && bottom < 250, qPrintable(QString::number(bottom)));
        const QColor topLeft = DesignPdf::pixelAt(first, 2, 2, kDpi);
        const QColor bottomRight = DesignPdf::pixelAt(first, kPageWidth - 2, bottom - 2, kDpi);
        QVERIFY2(DesignPdf::near(topLeft, kDeepBlue, 16), qPrintable(topLeft.name()));
        QVERIFY2(DesignPdf::near(bottomRight, kBlue, 24), qPrintable(bottomRight.name()));
        // Halfway down, the colour must differ from each end by more than 6 in at least one
        // channel, which a flat fill in either colour would not do.
        const QColor middle = DesignPdf::pixelAt(first, kPageWidth - 4, bottom / 2, kDpi);
        QVERIFY2(isBandBlue(middle) && !DesignPdf::near(middle, kDeepBlue, 6) && !DesignPdf::near(middle, kBlue, 6),
                 qPrintable(middle.name()));
        // The white card lies over the band's lower 6 mm.
        const QColor underCard = DesignPdf::pixelAt(first, kPageWidth / 2, bottom - Paged::mm(3), kDpi);
        // The sample lies 3 mm above the band's bottom, in the middle of the overlap. It is taken
        // at half the page width, whereas `bottom` was measured at the right edge, where the card
        // does not reach.
        QVERIFY2(DesignPdf::near(underCard, Qt::white, 3), qPrintable(underCard.name()));

        for (int page = 2; page <= pages; ++page) {
            const QImage image = DesignPdf::renderPage(pdf, page, kDpi, dir);
            QVERIFY(!image.isNull());
            // Every pixel across the width is counted, down to the band's height on page 1. A
            // single one fails the page, so text in a similar blue near the top of a later page
            // would too.
            int blue = 0;
            for (int y = 0; y < int(bottom * kDpi / 72.0); ++y)
                for (int x = 0; x < image.width(); ++x)
                    blue += isBandBlue(image.pixelColor(x, y)) ? 1 : 0;
            QVERIFY2(blue == 0, qPrintable(QStringLiteral("page %1 has %2 band pixels").arg(page).arg(blue)));
        }
    }

    void clinicFields_showThePatientIdAndDashes_data()
    {
        QTest::addColumn<std::optional<int>>("patientId");
        QTest::addColumn<QString>("shown");
        QTest::newRow("patient 42") << std::optional<int>(42) << "P-000042";
        QTest::newRow("no patient") << std::optional<int>() << "—";
    }
    void clinicFields_showThePatientIdAndDashes()
    {
        QFETCH(std::optional<int>, patientId);
        QFETCH(QString, shown);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.patientId = patientId;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 5));
        // This is searched as one piece, so the title and the three fields must be drawn directly
        // after each other with nothing in between.
        const QString row = QStringLiteral("MEDICINE INVOICE Doctor: — | Patient ID: %1 | Prescription: —").arg(shown);
        QVERIFY2(DesignPdf::contains(text, row), qPrintable(text));
    }

    void cancelledBill_printsLikeAnyOtherWithoutAStatus()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.status = QStringLiteral("cancelled");
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 5));
        for (const char *status : {"CANCELLED", "PARTIAL PAID", "UNPAID", "STATUS"})
            QVERIFY2(!DesignPdf::contains(text, QLatin1String(status)), status);
        // Cancelling changes no amount: the total is printed as stored.
        QVERIFY(DesignPdf::contains(text, QLatin1String("TOTAL Rs. 126.50")));
        // No line count either.
        QVERIFY(!DesignPdf::contains(text, QLatin1String("2 Items")));
    }

    void summary_alwaysShowsDiscountAndBalance_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("discountShown");
        QTest::newRow("no discount, paid in full") << 0.0 << 0.0 << "Rs. 0.00";
        QTest::newRow("discount 50 with a due") << 50.0 << 26.5 << "-Rs. 50.00";
    }
    void summary_alwaysShowsDiscountAndBalance()
    {
        QFETCH(double, discount);
        QFETCH(double, due);
        QFETCH(QString, discountShown);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.discount = discount;
        d.invoice.dueAmount = due;
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 5));
        // The paid amount is left at the fixture's 100.00 in both rows, even where the due is 0,
        // so paid and balance must each come from their own field and not be worked out from the
        // total.
        const QString order = DesignPdf::missingInOrder(
            text, {"INVOICE SUMMARY", "Discount " + discountShown, "GRAND", "TOTAL Rs. 126.50", "Paid Rs. 100.00",
                   QStringLiteral("Balance Due Rs. %1").arg(due, 0, 'f', 2)});
        QVERIFY2(order.isEmpty(), qPrintable(order));
    }

    void sparseBill_leavesOutEmptyLinesAndContactReadsDash()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.address.clear();
        d.mobileNumber.clear();
        d.gstin.clear();
        d.licenseNumber.clear();
        d.invoice.customerPhone.clear();
        const QString text = DesignPdf::flatText(DesignPdf::print(env, d, 5));
        // The customer's phone is searched with its number, because the label "Phone:" alone still
        // appears in the contact block with a dash.
        for (const char *gone : {"Station Road", "GSTIN", "D.L. No.", "Phone: 9876543210"})
            QVERIFY2(!DesignPdf::contains(text, QLatin1String(gone)), gone);
        const QString order = DesignPdf::missingInOrder(text, {"CONTACT", "Phone: —", "Authorised Signatory"});
        QVERIFY2(order.isEmpty(), qPrintable(order));
        // The shop's name wraps in its column, and "Counter" is drawn between its two lines, so
        // the name cannot be searched as one piece.
        QVERIFY2(DesignPdf::missingInOrder(text, {"Shanti", "Counter", "Medical Hall", "MEDICINE INVOICE"}).isEmpty(),
                 qPrintable(text));
    }
};

// Generates `main` for this test class. The class is declared in a .cpp file, so the moc output
// its `Q_OBJECT` needs is included below.
QTEST_MAIN(TestInvoiceDesign5)
#include "test_invoice_design_5.moc"
