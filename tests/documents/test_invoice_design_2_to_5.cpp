/*
 * Prints bills in the different invoice designs and reads the PDFs back as text, word boxes and a
 * decoded QR code. A test adapts the fixture bill where it needs to, prints it through
 * DesignPdf::print and passes the resulting file to the DesignPdf and PdfTools readers; the last
 * test instead builds the document directly and saves its bytes itself. The design number is a
 * data column throughout, so one test body states a rule and its _data slot lists the designs that
 * must keep it. Page flow is tested from two sides, with sixty rows and with a single row too tall
 * for the rest of page 1.
 */
#include "invoice_design.h"
#include "invoice_qr.h"

#include "test_invoice_design_2_to_5_tools.h"

#include <QTest>

/// What every one of the designs 2 to 5 does alike: its own texts in order on
/// one A4 page, a QR code holding the bill, and long bills flowing on.
namespace {
// Enough words for a name cell taller than what is left of page 1 under the
// table's title, yet shorter than a whole page.
constexpr int kTallNameWords = 110;
} // namespace

class TestInvoiceDesigns2To5 final : public QObject
{
    Q_OBJECT

private slots:
    // The amounts in each row follow from the fixture's two items: 50.00 + 70.00 = 120.00, plus
    // 3.25 CGST and 3.25 SGST gives 126.50, and 100.00 paid leaves 26.50. A change to the fixture
    // therefore has to be carried into all four rows.
    void fixtureBill_printsTheDesignsTextsInOrderOnA4_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("pages");
        // Texts that must follow one another in the flattened text, so moving a block on the page
        // means moving its entries here too.
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        // Texts that must not wrap. The strip row appears here without "(20 tabs)", because that
        // note stands on a second line of the quantity cell and is listed as a line of its own.
        QTest::addColumn<QStringList>("oneLine");
        // clang-format off
        // In the order the page draws them: the left column of a row before
        // its right one, each block top to bottom.
        QTest::newRow("2 Classic Mono") << 2 << 1 << QStringList{
            "Shanti Medical Hall", "12 Station Road, Howrah 711101",
            "Phone: 9830012345 | GSTIN: 19ABCDE1234F1Z5 | D.L. No.: WB/HWH/20B-1234", "TAX INVOICE", "INV-7",
            "BILLED TO", "Rahul Das", "Phone: 9876543210", "Date 05/03/2024", "Time 14:07", "Payment UPI",
            "# Item Batch Expiry Qty MRP Amount",
            "1 Paracetamol 500mg B12 2026-08-31 2 strips (20 tabs) 25.00 50.00",
            "2 Cough Syrup 100ml - - 1 tab 70.00 70.00",
            "Amount in words", "Rupees One Hundred Twenty Six and Fifty Paise Only", "Scan to view or pay",
            "Keep this invoice for returns and refills.", "Subtotal Rs. 120.00", "CGST Rs. 3.25", "SGST Rs. 3.25",
            "Grand Total Rs. 126.50", "Paid Rs. 100.00", "Balance due Rs. 26.50",
            "• Medicines once sold are not returnable unless damaged or expired.",
            "• Check batch and expiry before leaving the counter.", "For Shanti Medical Hall",
            "Authorised signatory", "GET WELL SOON"}
            << QStringList{"Discount", "Get well soon!", "Patient"}
            << QStringList{"Shanti Medical Hall", "12 Station Road, Howrah 711101", "TAX INVOICE", "BILLED TO",
                           "# Item Batch Expiry Qty MRP Amount", "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00",
                           "(20 tabs)", "Amount in words", "GET WELL SOON"};
        // Unlike design 2, this one prints the discount row even when it is 0.00. The bill has a
        // patient id, yet "Patient ID" must be missing, and empty fields such as the doctor show a
        // dash.
        QTest::newRow("3 Minimal Green") << 3 << 1 << QStringList{
            "Shanti Medical Hall", "Complete Healthcare & Medicine Store", "12 Station Road, Howrah 711101",
            "Phone: 9830012345 | GSTIN: 19ABCDE1234F1Z5 | D.L. No.: WB/HWH/20B-1234", "TAX INVOICE", "INVOICE",
            "INV-7", "BILL TO", "Rahul Das", "Phone: 9876543210", "Invoice Date 05/03/2024", "Invoice Time 14:07",
            "Payment UPI", "Doctor —", "Prescription —", "Salesman Shanti Medical Hall",
            "MEDICINE DETAILS", "# Item Batch Expiry Qty MRP Amount",
            "1 Paracetamol 500mg B12 2026-08-31 2 strips (20 tabs) 25.00 50.00",
            "2 Cough Syrup 100ml - - 1 tab 70.00 70.00",
            "IMPORTANT INFORMATION", "• Medicines once sold are not returnable unless damaged or expired.",
            "• Please check medicine name, batch and expiry before leaving.",
            "• Keep this invoice safely for future reference.", "Scan & Pay",
            "Scan this QR code to make payment or access your digital invoice.", "Subtotal Rs. 120.00",
            "CGST Rs. 3.25", "SGST Rs. 3.25", "Discount Rs. 0.00", "GRAND TOTAL Rs. 126.50", "Paid Rs. 100.00",
            "Balance Due Rs. 26.50", "TERMS & CONDITIONS", "Authorised Signatory",
            "THANK YOU FOR CHOOSING SHANTI MEDICAL HALL"}
            << QStringList{"Rupees", "Amount in words", "AMOUNT IN WORDS", "Patient ID", "PARTIAL PAID"}
            << QStringList{"Shanti Medical Hall", "Complete Healthcare & Medicine Store", "TAX INVOICE", "BILL TO",
                           "MEDICINE DETAILS", "# Item Batch Expiry Qty MRP Amount",
                           "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00", "(20 tabs)",
                           "IMPORTANT INFORMATION", "TERMS & CONDITIONS", "THANK YOU FOR CHOOSING SHANTI MEDICAL HALL"};
        // Here the payment status is printed: 100.00 of 126.50 is paid, hence "PARTIAL PAID",
        // which designs 3 and 5 must not show. Patient id 42 appears padded to six digits as
        // P-000042, and "2 Items" is the number of item rows.
        QTest::newRow("4 Side Accent") << 4 << 1 << QStringList{
            "Shanti Medical Hall", "Your Health. Our Responsibility.", "12 Station Road, Howrah 711101",
            "Phone: 9830012345 | GSTIN: 19ABCDE1234F1Z5 | D.L. No.: WB/HWH/20B-1234", "PHARMACY DOCUMENT",
            "INVOICE", "#INV-7", "INVOICE DATE 05/03/2024", "TIME 14:07", "PAYMENT MODE UPI",
            "STATUS PARTIAL PAID", "PATIENT / CUSTOMER", "Rahul Das", "Mobile: 9876543210", "Doctor —",
            "Patient ID P-000042", "Prescription —", "Rx",
            "Prescription reference: — | Dispensed by: Shanti Medical Hall",
            "MEDICINE DETAILS", "2 Items", "# Item Batch Expiry Qty MRP Amount",
            "1 Paracetamol 500mg B12 2026-08-31 2 strips (20 tabs) 25.00 50.00",
            "2 Cough Syrup 100ml - - 1 tab 70.00 70.00",
            "AMOUNT IN WORDS", "Rupees One Hundred Twenty Six and Fifty Paise Only", "Scan to Pay",
            "Use your UPI application to make a payment.", "PHARMACY NOTE", "Please verify medicine name",
            "PAYMENT SUMMARY", "Subtotal Rs. 120.00", "CGST Rs. 3.25", "SGST Rs. 3.25", "Discount Rs. 0.00",
            "GRAND TOTAL Rs. 126.50", "Amount Paid Rs. 100.00", "Balance Due Rs. 26.50",
            "TERMS", "Authorised Signatory", "THANK YOU • STAY HEALTHY"}
            << QStringList{"Tax Invoice", "Salesman"}
            << QStringList{"Shanti Medical Hall", "Your Health. Our Responsibility.", "PHARMACY DOCUMENT",
                           "INVOICE DATE", "PAYMENT MODE", "PATIENT / CUSTOMER", "MEDICINE DETAILS",
                           "# Item Batch Expiry Qty MRP Amount", "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00",
                           "(20 tabs)", "AMOUNT IN WORDS", "PHARMACY NOTE", "PAYMENT SUMMARY", "CUSTOMER CARE",
                           "THANK YOU • STAY HEALTHY"};
        // "INVOICE" is listed twice on purpose of order: once above the number and again as the
        // caption over date and time. "Tax Invoice" among the absent texts differs from the
        // printed "TAX INVOICE" only in case, so the search must be case-sensitive.
        QTest::newRow("5 Blue Hero") << 5 << 1 << QStringList{
            "Shanti Medical Hall", "Modern Healthcare • Trusted Medicines", "12 Station Road, Howrah 711101",
            "Phone: 9830012345 | GSTIN: 19ABCDE1234F1Z5 | D.L. No.: WB/HWH/20B-1234", "TAX INVOICE", "INVOICE",
            "# INV-7", "BILLED TO", "Rahul Das", "Phone: 9876543210", "INVOICE", "Date 05/03/2024", "Time 14:07",
            "TRANSACTION", "Payment UPI", "Counter Shanti Medical Hall",
            "MEDICINE INVOICE Doctor: — | Patient ID: P-000042 | Prescription: —",
            "# Item Batch Expiry Qty MRP Amount",
            "1 Paracetamol 500mg B12 2026-08-31 2 strips (20 tabs) 25.00 50.00",
            "2 Cough Syrup 100ml - - 1 tab 70.00 70.00",
            "AMOUNT IN WORDS", "Rupees One Hundred Twenty Six and Fifty Paise Only", "Scan & Pay",
            "Scan this QR code using any supported UPI application.", "CUSTOMER NOTE",
            "Please check medicine name, quantity, batch", "INVOICE SUMMARY", "Subtotal Rs. 120.00",
            "CGST Rs. 3.25", "SGST Rs. 3.25", "Discount Rs. 0.00", "GRAND TOTAL Rs. 126.50", "Paid Rs. 100.00",
            "Balance Due Rs. 26.50", "TERMS & CONDITIONS", "Authorised Signatory", "THANK YOU • STAY HEALTHY"}
            << QStringList{"PARTIAL PAID", "2 Items", "Tax Invoice"}
            << QStringList{"Shanti Medical Hall", "Modern Healthcare • Trusted Medicines", "TAX INVOICE",
                           "BILLED TO", "MEDICINE INVOICE", "# Item Batch Expiry Qty MRP Amount",
                           "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00", "(20 tabs)", "AMOUNT IN WORDS",
                           "CUSTOMER NOTE", "INVOICE SUMMARY", "TERMS & CONDITIONS", "THANK YOU • STAY HEALTHY"};
        // clang-format on
    }
    void fixtureBill_printsTheDesignsTextsInOrderOnA4()
    {
        QFETCH(int, design);
        QFETCH(int, pages);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, oneLine);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        // Set for every design, so that where a row lists "Patient" or "Patient ID" as absent, the
        // design leaves out a value that the bill does have.
        d.invoice.patientId = 42;
        const QString pdf = DesignPdf::print(env, d, design);
        QVERIFY(!pdf.isEmpty());
        // Comparing the whole list also proves that the bill went out as exactly one job, named
        // after the invoice number.
        QCOMPARE(env.printer.jobNames, QStringList{QStringLiteral("invoice_INV-7")});
        const QString info = PdfTools::info(pdf);
        // A4 is 210 x 297 mm, which is 595.28 x 841.89 points and reads as 595 x 842 when rounded.
        QVERIFY2(info.contains(QLatin1String("595 x 842 pts (A4)")), qPrintable(info));
        QCOMPARE(PdfTools::pageCount(pdf), pages);

        const QString text = DesignPdf::flatText(pdf);
        // The result is empty when every text was found in sequence; otherwise it is the message
        // that the failing check prints.
        const QString order = DesignPdf::missingInOrder(text, inOrder);
        QVERIFY2(order.isEmpty(), qPrintable(order));
        for (const QString &a : absent)
            QVERIFY2(!DesignPdf::contains(text, a), qPrintable(a + QStringLiteral(" unexpected in: ") + text));
        // Captions and table lines are read line by line, so one that wrapped fails.
        const QString wrapped = DesignPdf::notOnOneLine(pdf, oneLine);
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped));
    }

    // Letter-spaced captions beside the heading must not squeeze it: the shop
    // name and its address read as whole lines on page 1, blanks kept.
    void header_keepsTheShopNameAndAddressWhole_data()
    {
        QTest::addColumn<int>("design");
        // Starts at 1, so design 1 has to keep this rule as well.
        for (int design = 1; design <= 5; ++design)
            QTest::newRow(QByteArray::number(design).constData()) << design;
    }
    void header_keepsTheShopNameAndAddressWhole()
    {
        QFETCH(int, design);
        TestEnvironment env;
        const InvoiceData d = fixtureInvoice();
        const QString pdf = DesignPdf::print(env, d, design);
        QVERIFY(!pdf.isEmpty());
        const QString page1 = DesignPdf::flatText(pdf, 1);
        // QString::contains compares character by character, so a lost blank or a line break
        // inside the name makes the check fail.
        QVERIFY2(page1.contains(d.pharmacyName), qPrintable(page1));
        QVERIFY2(page1.contains(d.address), qPrintable(page1));
    }

    // A counter bill of ten strip medicines, some of ten strips or more: each
    // quantity keeps to two lines, the strip count over its tab note, each
    // whole on its line, so a strip line is no taller than two lines of text.
    void tenStripLines_keepEachQuantityToTwoLines_data()
    {
        QTest::addColumn<int>("design");
        for (int design = 1; design <= 5; ++design)
            QTest::newRow(QByteArray::number(design).constData()) << design;
    }
    void tenStripLines_keepEachQuantityToTwoLines()
    {
        QFETCH(int, design);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        const QStringList names
            = { "Paracetamol 500mg", "Azithromycin 500mg", "Pantoprazole 40mg", "Cetirizine 10mg", "Metformin 500mg SR",
                  "Amlodipine 5mg", "Vitamin B Complex", "Atorvastatin 10mg", "Montelukast 10mg", "Dolo 650" };
        // Runs parallel to names and is indexed by the same i, so both lists must stay equally
        // long.
        const QList<int> strips = { 2, 1, 10, 3, 12, 2, 1, 5, 2, 15 };
        d.items.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The item comes from a fresh fixture because d.items has just been emptied. Only name
            // and quantity change below; batch, expiry and prices stay those of the fixture item.
            SaleInvoiceItem it = fixtureInvoice().items.first();
            it.itemName = names[i];
            it.displayQty = strips[i];
            // Ten tablets to a strip, as in the fixture's "2 strips (20 tabs)": 12 strips become
            // 120 tablets.
            it.qtyTabs = strips[i] * 10;
            d.items.append(it);
        }
        const QString pdf = DesignPdf::print(env, d, design);
        QVERIFY(!pdf.isEmpty());
        const QString order = DesignPdf::missingInOrder(DesignPdf::flatText(pdf), names);
        QVERIFY2(order.isEmpty(), qPrintable(order));
        // Covers one-digit and two-digit counts and the singular "1 strip". The count and its tab
        // note are separate entries because each must be whole on its own line.
        const QString wrapped = DesignPdf::notOnOneLine(pdf,
            { "10 strips", "(100 tabs)", "15 strips", "(150 tabs)", "1 strip", "(10 tabs)", "2 strips", "(20 tabs)" });
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped));
        // Two lines of 9.5-point text and the cell's padding: a third line
        // would add another eleven points.
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        // Returns the first word that equals the name exactly, or an empty optional if the PDF has
        // none.
        auto top = [&words](const QString &name) {
            for (const PdfTools::Word &w : words)
                if (w.text == name)
                    return std::optional<PdfTools::Word>(w);
            return std::optional<PdfTools::Word>();
        };
        const auto first = top(QStringLiteral("Paracetamol"));
        const auto second = top(QStringLiteral("Azithromycin"));
        // Both words must exist before they are dereferenced, and they must share a page because
        // yMin is measured within a page.
        QVERIFY(first && second && first->page == second->page);
        // The two rows follow each other, so the distance between the tops of their names is the
        // height of the first row.
        QVERIFY2(second->yMin - first->yMin < 38, qPrintable(QString::number(second->yMin - first->yMin)));
    }

    void qrCode_decodesToThePayload_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        // Three cases per design: the plain fixture, a short bill with Devanagari names, and
        // thirty items whose payload exceeds the limit. A lines value of 0 leaves the fixture's
        // items alone, so its empty name is never used.
        for (int design = 2; design <= 5; ++design) {
            const QByteArray n = QByteArray::number(design);
            QTest::newRow(QByteArray("design " + n + ", fixture").constData()) << design << 0 << "" << true;
            QTest::newRow(QByteArray("design " + n + ", Hindi name").constData()) << design << 3 << "पैरासिटामोल ५०० मि.ग्रा." << true;
            QTest::newRow(QByteArray("design " + n + ", above the cap").constData()) << design << 30 << "Amoxicillin Clavulanate 625" << false;
        }
    }
    void qrCode_decodesToThePayload()
    {
        QFETCH(int, design);
        QFETCH(int, lines);
        QFETCH(QString, name);
        QFETCH(bool, whole);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        if (lines > 0) {
            // This is a copy, so it stays valid when the list it came from is replaced two lines
            // further down.
            SaleInvoiceItem it = d.items.first();
            it.itemName = name;
            d.items = QList<SaleInvoiceItem>(lines, it);
        }
        const QByteArray payload = InvoiceQr::payload(d);
        // Confirms that the row tests what it claims to before anything is printed. A payload of
        // exactly maxPayloadBytes still counts as whole; if the thirty items ever fitted the
        // limit, the check would stop here.
        QCOMPARE(payload.size() > InvoiceQr::maxPayloadBytes, !whole);
        const QString pdf = DesignPdf::print(env, d, design);
        QVERIFY(!pdf.isEmpty());
        QTemporaryDir dir;
        // Up to the limit the code must hold the payload byte for byte. Above it, the expected
        // content is the invoice number alone, not a shortened payload.
        QCOMPARE(DesignPdf::decodeQr(pdf, dir), whole ? payload : QByteArray("INV-7"));
    }

    void sixtyLines_flowOntoSeveralPagesWithoutCuttingARow_data()
    {
        QTest::addColumn<int>("design");
        // Holds a text from the head of the bill, while last holds one from its closing line. Each
        // must be found on its own page and on no other.
        QTest::addColumn<QString>("firstPageOnly");
        QTest::addColumn<QString>("last");
        QTest::newRow("2") << 2 << "BILLED TO" << "GET WELL SOON";
        QTest::newRow("3") << 3 << "BILL TO" << "THANK YOU FOR CHOOSING";
        QTest::newRow("4") << 4 << "PATIENT / CUSTOMER" << "THANK YOU • STAY HEALTHY";
        QTest::newRow("5") << 5 << "TRANSACTION" << "THANK YOU • STAY HEALTHY";
    }
    void sixtyLines_flowOntoSeveralPagesWithoutCuttingARow()
    {
        QFETCH(int, design);
        QFETCH(QString, firstPageOnly);
        QFETCH(QString, last);
        TestEnvironment env;
        const QString pdf = DesignPdf::print(env, DesignPdf::manyLines(60), design);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

        // Each row's number, name, batch and amount stand on one line of one page.
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        // Collects every exact match on all pages, so a row that was dropped gives 0 and one that
        // was printed twice gives 2. Exact comparison also keeps "B7" from matching "B70".
        auto find = [&words](const QString &t) {
            QList<PdfTools::Word> found;
            for (const PdfTools::Word &w : words)
                if (w.text == t)
                    found.append(w);
            return found;
        };
        QSet<int> pagesWithRows;
        for (int i = 1; i <= 60; ++i) {
            // Each row has its own three values: for i = 7 they are "Medicine007", "B7" and
            // "1007.00".
            const auto name = find(QStringLiteral("Medicine%1").arg(i, 3, 10, QLatin1Char('0')));
            const auto batch = find(QStringLiteral("B%1").arg(i));
            const auto amount = find(QStringLiteral("%1.00").arg(1000 + i));
            // The size checks have to come before the calls to first(), which must not be used on
            // an empty list; a failed QCOMPARE leaves the function.
            QCOMPARE(name.size(), 1);
            QCOMPARE(batch.size(), 1);
            QCOMPARE(amount.size(), 1);
            QCOMPARE(batch.first().page, name.first().page);
            QCOMPARE(amount.first().page, name.first().page);
            // Equal tops to within one point mean that the cells stand on the same line, which the
            // page comparison alone would not show.
            QVERIFY(std::abs(batch.first().yMin - name.first().yMin) < 1);
            QVERIFY(std::abs(amount.first().yMin - name.first().yMin) < 1);
            pagesWithRows.insert(name.first().page);
        }
        // A page count of two could come from the closing blocks alone. This requires the table
        // rows themselves to spread over at least two pages.
        QVERIFY(pagesWithRows.size() >= 2);

        // Nothing sits at the paper's edges, on any page.
        for (const PdfTools::Word &w : words) {
            // The paper is 841.89 points high, so each word must lie between 20 and 821.89, about
            // 7 mm from the top and bottom edges.
            QVERIFY2(w.yMin > 20 && w.yMax < 841.89 - 20,
                     qPrintable(QStringLiteral("%1 on page %2 at %3").arg(w.text).arg(w.page).arg(w.yMin)));
        }
        // The head of the bill stays on page 1, its end on the last page.
        for (int page = 1; page <= pages; ++page) {
            const QString text = DesignPdf::flatText(pdf, page);
            // Comparing with page == 1 tests both directions: the text must be on page 1 and must
            // not be repeated on a later page. The next line does the same for the last page.
            QCOMPARE(DesignPdf::contains(text, firstPageOnly), page == 1);
            QCOMPARE(DesignPdf::contains(text, last), page == pages);
        }
    }

    // Design 2 has no row here, as its expected texts show no title above the table's header row.
    void tableTitle_movesOnWithATallFirstLine_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<QString>("title");
        QTest::newRow("3") << 3 << "MEDICINE DETAILS";
        QTest::newRow("4") << 4 << "MEDICINE DETAILS";
        QTest::newRow("5") << 5 << "MEDICINE INVOICE";
    }
    // The first line's name wraps over so many lines that the title still
    // fits at the foot of page 1 but the header row and that line do not:
    // the title goes with them to page 2.
    void tableTitle_movesOnWithATallFirstLine()
    {
        QFETCH(int, design);
        QFETCH(QString, title);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        // The blanks between the words give the layout places to break, so the cell grows in
        // height. The other items are short, and the loop below stops once the bill has eleven.
        d.items[0].itemName = QStringList(kTallNameWords, QStringLiteral("Paracetamol")).join(u' ');
        // More lines than a bill drawn smaller to keep to one sheet, so the
        // table meets the foot of page 1 at its own size.
        while (d.items.size() <= 10)
            d.items.append(d.items.last());
        const QString pdf = DesignPdf::print(env, d, design);
        // Keeps the page of the first "Batch" only, as a later page may show the header again. If
        // the word is never found, the value stays 0 and the comparison with 2 fails.
        int headerPage = 0;
        for (const PdfTools::Word &w : PdfTools::words(pdf)) {
            if (w.text == QLatin1String("Batch") && headerPage == 0)
                headerPage = w.page;
        }
        QCOMPARE(headerPage, 2);
        QVERIFY2(DesignPdf::contains(DesignPdf::flatText(pdf, 2), title), qPrintable(DesignPdf::flatText(pdf, 2)));
        // Finding the title on page 2 is not enough, since a title left behind on page 1 and
        // repeated on page 2 would pass the check before this one.
        QVERIFY2(!DesignPdf::contains(DesignPdf::flatText(pdf, 1), title), qPrintable(DesignPdf::flatText(pdf, 1)));
    }

    // Each mark is a text that only one of these four designs prints, so finding it identifies the
    // routine that ran.
    void buildDesign_picksTheRoutineByNumber_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("mark");
        QTest::newRow("2") << 2 << "GET WELL SOON";
        QTest::newRow("3") << 3 << "THANK YOU FOR CHOOSING";
        QTest::newRow("4") << 4 << "Your Health. Our Responsibility.";
        QTest::newRow("5") << 5 << "Modern Healthcare • Trusted Medicines";
    }
    void buildDesign_picksTheRoutineByNumber()
    {
        QFETCH(int, id);
        QFETCH(QString, mark);
        TestEnvironment env;
        QTemporaryDir dir;
        // Goes from the built document straight to PDF bytes without DesignPdf::print, so the
        // choice by number is tested apart from printing.
        const auto bytes = Invoice::toPdf(Invoice::buildDesign(fixtureInvoice(), id));
        // The result has to be checked before it is dereferenced for writing below.
        QVERIFY(bytes);
        const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
        // Closing flushes the buffered bytes to disk; flatText opens the file by its path and
        // could otherwise read a PDF that is cut short.
        file.close();
        const QString text = DesignPdf::flatText(pdf);
        // Each design's own mark, and none of the others'.
        QVERIFY2(DesignPdf::contains(text, mark), qPrintable(text));
        // "Get well soon!" is not the mark of any row, so it must be missing from all four
        // designs. It differs from design 2's "GET WELL SOON" in case and in the exclamation mark.
        for (const QString &other : {QStringLiteral("Get well soon!"), QStringLiteral("GET WELL SOON"),
                                     QStringLiteral("THANK YOU FOR CHOOSING"),
                                     QStringLiteral("Your Health. Our Responsibility."),
                                     QStringLiteral("Modern Healthcare • Trusted Medicines")}) {
            if (other != mark)
                QVERIFY2(!DesignPdf::contains(text, other), qPrintable(other));
        }
    }
};

// The test class is declared in a .cpp file, so the moc output included below is what supplies the
// code behind Q_OBJECT; without it the program does not link.
QTEST_MAIN(TestInvoiceDesigns2To5)
#include "test_invoice_design_2_to_5.moc"
