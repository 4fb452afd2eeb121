/*
 * Builds sample bills, prints or downloads them through a TestEnvironment whose printer and
 * dialogs record what they were asked, and then reads the resulting PDF back as text, words,
 * fonts, pixels or a decoded QR code. Most cases start from fixtureInvoice(), change the few
 * fields under test and go through DesignPdf::print; the download cases call downloadSaleInvoice
 * directly. A download finishes on the event loop after the call returns, so a dialog answer has
 * to be queued before the call and the outcome polled for afterwards. Each case creates its own
 * environment, which lets it compare recorded job names and dialogs with exact lists and counts.
 */
#include "sale_invoice_print.h"

#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "invoice_qr.h"
#include "test_invoice_design_2_to_5_tools.h"

#include "../shell/test_paged_pdf_tools.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace
{

/// Dark pixels at 72 dpi in the "Item" cell of the first line (between the
/// "Item" and "Batch" headings, on the line of batch "B12").
int inkInFirstItemCell(const QString &pdf, QTemporaryDir &dir, const QString &name)
{
    // Minus one marks an edge that was not found. If a word occurs more than once on the page, the
    // last occurrence sets the edge.
    double left = -1, right = -1, top = -1, bottom = -1;
    for (const PdfTools::Word &w : PdfTools::words(pdf)) {
        // Later pages are ignored because the rendering below holds the first page alone.
        if (w.page != 1)
            continue;
        // The right edge stops 8 points short of "Batch", which keeps ink of the neighbouring
        // column out of the count.
        if (w.text == QLatin1String("Item"))
            left = w.xMin;
        else if (w.text == QLatin1String("Batch"))
            right = w.xMin - 8;
        else if (w.text == QLatin1String("B12")) {
            // Two extra points above and below take in marks that reach past the box of "B12",
            // such as vowel signs over or under a Devanagari name.
            top = w.yMin - 2;
            bottom = w.yMax + 2;
        }
    }
    // A cell that can't be located gives -1 and not 0, so a failed measurement is never mistaken
    // for a blank cell. bottom needs no test because it is set together with top.
    if (left < 0 || right <= left || top < 0)
        return -1;
    const QString prefix = dir.filePath(name);
    QProcess render;
    // At 72 dpi one pixel is one PDF point, so the word coordinates serve as pixel coordinates
    // without scaling. With -singlefile the output is named prefix.png with no page number, which
    // is the name opened below.
    render.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            prefix });
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdftoppm ends up here too.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return -1;
    const QImage page(prefix + QStringLiteral(".png"));
    int dark = 0;
    for (int y = int(top); y < int(bottom); ++y)
        for (int x = int(left); x < int(right); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// Messages of the toasts now on screen. Callers compare the whole list, so a second, unexpected
// toast fails them as well as a wrong text.
QStringList toastTexts()
{
    QStringList texts;
    for (ToastCard *t : ToastCard::visibleToasts()) {
        if (auto *label = t->findChild<QLabel *>(QStringLiteral("toastMessage")))
            texts << label->text();
    }
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row.
class TestSaleInvoicePdf final : public QObject
{
    Q_OBJECT

private slots:
    void print_fixtureBill_isOneA4PageWithDesignOneTextsInOrder()
    {
        TestEnvironment env;
        const InvoiceData d = fixtureInvoice();
        const QString pdf = DesignPdf::print(env, d, 1);
        QVERIFY(!pdf.isEmpty());
        // Comparing with a one-element list also proves that the bill was sent to the printer
        // exactly once.
        QCOMPARE(env.printer.jobNames, QStringList { QStringLiteral("invoice_INV-7") });
        const QString info = PdfTools::info(pdf);
        QVERIFY2(info.contains(QLatin1String("(A4)")), qPrintable(info));
        QCOMPARE(PdfTools::pageCount(pdf), 1);

        const QString text
            = PdfTools::text(pdf, std::nullopt, true).normalized(QString::NormalizationForm_KC).simplified();
        // Top to bottom as the page shows them; the columns of one band share lines.
        const QStringList inOrder = { "Shanti Medical Hall", "Tax Invoice", "12 Station Road, Howrah 711101",
            "Phone: 9830012345", "GSTIN: 19ABCDE1234F1Z5", "INV-7", "D.L. No.: WB/HWH/20B-1234", "Billed to",
            "Date 05/03/2024", "Rahul Das", "Time 14:07", "Phone: 9876543210", "Payment UPI",
            "# Item Batch Expiry Qty MRP Amount", "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00",
            "(20 tabs)", "2 Cough Syrup 100ml - - 1 tab 70.00 70.00", "Amount in words", "Subtotal Rs. 120.00",
            "Rupees One Hundred Twenty Six and", "CGST Rs. 3.25", "Fifty Paise Only", "SGST Rs. 3.25",
            "Grand Total Rs. 126.50", "Scan to view or pay", "Keep this invoice for", "Paid Rs. 100.00",
            "returns and refills.", "Balance due Rs. 26.50", "• Medicines once sold are not returnable",
            "For Shanti Medical Hall", "• Please check batch and expiry before leaving the counter.",
            "• Store medicines as directed on the pack.", "Authorised signatory", "Get well soon!" };
        // Each search starts where the previous match ended, so a piece that is present but out of
        // order fails. Columns interleave: the amount in words is split by the CGST line because
        // both share a band. The figures agree with each other: 120.00 + 3.25 + 3.25 = 126.50, and
        // less 100.00 paid that leaves 26.50.
        qsizetype at = 0;
        for (const QString &piece : inOrder) {
            const qsizetype found = text.indexOf(piece, at);
            QVERIFY2(found >= 0,
                qPrintable(QStringLiteral("\"%1\" not found after %2 in: %3").arg(piece).arg(at).arg(text)));
            at = found + piece.size();
        }
        // The discount line is left out when there is no discount; optionalLines_followTheBill
        // covers the bill that has one.
        QVERIFY(!text.contains(QLatin1String("Discount")));
        // Captions and table lines read line by line, so one that wrapped fails.
        const QString wrapped = DesignPdf::notOnOneLine(pdf,
            { "Shanti Medical Hall", "Tax Invoice", "12 Station Road, Howrah 711101", "Billed to",
                "# Item Batch Expiry Qty MRP Amount", "1 Paracetamol 500mg B12 2026-08-31 2 strips 25.00 50.00",
                "(20 tabs)", "Amount in words", "Grand Total", "Scan to view or pay", "For Shanti Medical Hall",
                "Authorised signatory", "Get well soon!" });
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped));
    }

    // Each row changes the discount, the customer's phone or the shop details, and lists texts
    // that must and must not appear.
    void optionalLines_followTheBill_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("customerPhone");
        QTest::addColumn<bool>("shopDetails");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The minus sign stands before the currency, not before the digits.
        QTest::newRow("discount 10") << 10.0 << "7001" << true << QStringList { "Discount -Rs. 10.00" }
                                     << QStringList {};
        QTest::newRow("walk-in without phone")
            << 0.0 << "" << true << QStringList { "Billed to" } << QStringList { "Phone: 7001", "Discount" };
        // With shopDetails false the four shop fields are emptied. Their captions have to go with
        // them, so "GSTIN" and "D.L. No." are looked for without a value.
        QTest::newRow("shop name alone") << 0.0 << "7001" << false << QStringList { "Shanti Medical Hall" }
                                         << QStringList { "GSTIN", "D.L. No.", "Station Road", "Phone: 9830012345" };
    }
    void optionalLines_followTheBill()
    {
        TestEnvironment env;
        QFETCH(double, discount);
        QFETCH(QString, customerPhone);
        QFETCH(bool, shopDetails);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        InvoiceData d = fixtureInvoice();
        // Only the discount field changes; the bill's other amounts stay as the fixture has them.
        d.invoice.discount = discount;
        d.invoice.customerPhone = customerPhone;
        if (!shopDetails) {
            d.address.clear();
            d.mobileNumber.clear();
            d.gstin.clear();
            d.licenseNumber.clear();
        }
        // simplified() turns the wide gap between caption and amount into one blank, which is what
        // lets "Discount -Rs. 10.00" match as one piece.
        const QString text = PdfTools::text(DesignPdf::print(env, d, 1), std::nullopt, true).simplified();
        for (const QString &p : present)
            QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing in: ") + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" unexpected in: ") + text));
        // Holds for every row: dropping optional lines must not take the closing summary with it.
        QVERIFY(text.contains(QLatin1String("Balance due")));
    }

    // A bill with no items still has to give a complete page, from the table headings down to the
    // footer.
    void billWithoutLines_printsTheHeaderRowAlone()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.items.clear();
        const QString pdf = DesignPdf::print(env, d, 1);
        QCOMPARE(PdfTools::pageCount(pdf), 1);
        const QString text = PdfTools::text(pdf, std::nullopt, true).simplified();
        // "Amount in words" following straight after the last heading shows that no row, not even
        // an empty one, was printed between them.
        QVERIFY2(text.contains(QLatin1String("# Item Batch Expiry Qty MRP Amount Amount in words")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Get well soon!")));
    }

    // Design 1 itself, then numbers outside the range: zero, one just past the upper end and a
    // negative one.
    void unknownDesignNumbers_printDesignOne_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("1") << 1;
        QTest::newRow("0") << 0;
        QTest::newRow("6") << 6;
        QTest::newRow("-3") << -3;
    }
    void unknownDesignNumbers_printDesignOne()
    {
        TestEnvironment env;
        QFETCH(int, id);
        // The mapping is checked by itself first. The raw id then goes to the printer, so the
        // printing path has to cope with an unknown number as well.
        QCOMPARE(Invoice::designNumber(id), 1);
        const QString text = PdfTools::text(DesignPdf::print(env, fixtureInvoice(), id));
        QVERIFY(text.contains(QLatin1String("Get well soon!")));
        QVERIFY(text.contains(QLatin1String("Tax Invoice")));
    }

    // lines is how many copies of the first item replace the bill's items, 0 leaving the fixture
    // as it is. whole says whether the full payload is expected to fit into the code.
    void qrCode_decodesToExactlyThePayload_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fixture") << 0 << "" << true;
        // Non-ASCII text has to come back byte for byte after being encoded, printed, rendered and
        // decoded.
        QTest::newRow("Bengali name") << 1 << "প্যারাসিটামল ৫০০" << true;
        QTest::newRow("above the cap: number only") << 30 << "Amoxicillin Clavulanate 625" << false;
    }
    void qrCode_decodesToExactlyThePayload()
    {
        TestEnvironment env;
        QFETCH(int, lines);
        QFETCH(QString, name);
        QFETCH(bool, whole);
        InvoiceData d = fixtureInvoice();
        if (lines > 0) {
            SaleInvoiceItem it = d.items.first();
            it.itemName = name;
            // Every line is a copy of the same item, so the payload grows with the number of lines
            // alone.
            d.items = QList<SaleInvoiceItem>(lines, it);
        }
        const QByteArray payload = InvoiceQr::payload(d);
        // Checks the row's own premise: if the payload format or the cap changes so that a row
        // lands on the other side, it fails here and not at the decoding. A payload of exactly
        // maxPayloadBytes still counts as whole.
        QCOMPARE(payload.size() > InvoiceQr::maxPayloadBytes, !whole);
        const QString pdf = DesignPdf::print(env, d, 1);
        QTemporaryDir dir;
        // Past the cap the code carries just the invoice number, not a shortened payload.
        QCOMPARE(DesignPdf::decodeQr(pdf, dir), whole ? payload : QByteArray("INV-7"));
    }

    // Walks through the pages in order and ticks off the items, so a row that is lost, repeated
    // out of turn or split between pages shows up.
    void sixtyLines_flowOntoPagesWithoutCuttingARow()
    {
        TestEnvironment env;
        const QString pdf = DesignPdf::print(env, DesignPdf::manyLines(60), 1);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // Number of the last item found so far. If page 1 ends with Medicine025, the search on
        // page 2 begins at 26.
        int seen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfTools::text(pdf, page);
            QVERIFY2(text.contains(QLatin1String("Get well soon!")),
                qPrintable(QStringLiteral("no footer on page %1").arg(page)));
            // The heading and customer block belong to the first page alone, while the footer is
            // required on each page.
            QCOMPARE(text.contains(QLatin1String("Tax Invoice")), page == 1);
            QCOMPARE(text.contains(QLatin1String("Billed to")), page == 1);
            // Every line on a page shows its name, batch and amount there.
            for (int i = seen + 1; i <= 60; ++i) {
                const QString name = QStringLiteral("Medicine%1").arg(i, 3, 10, QLatin1Char('0'));
                // The first name missing from this page is taken to start the next one, so the
                // loop moves on without failing.
                if (!text.contains(name))
                    break;
                QVERIFY(text.contains(QStringLiteral("B%1").arg(i)));
                // The amount encodes the item number, which ties it to its row: item 7 has to show
                // Medicine007, B7 and 1007.00 on the same page.
                QVERIFY2(text.contains(QStringLiteral("%1.00").arg(1000 + i)), qPrintable(name));
                seen = i;
            }
        }
        // An item missing from the page where it is due stops the count for good, so reaching 60
        // proves that all were found in order.
        QCOMPARE(seen, 60);
        QVERIFY(PdfTools::text(pdf, pages).contains(QLatin1String("Authorised signatory")));

        // No word of a row sits at the paper's edge on a continued page.
        for (const PdfTools::Word &w : PdfTools::words(pdf)) {
            // yMin is measured in points from the top of the page, so 25 is a little under 9 mm.
            if (w.page > 1)
                QVERIFY2(w.yMin > 25, qPrintable(w.text + QStringLiteral(" at ") + QString::number(w.yMin)));
        }
    }

    // The shaped Devanagari glyphs carry no text mapping in the PDF, so the
    // name is checked as ink: its cell is dark where an empty name leaves it blank.
    void devanagariItemName_isDrawnWithAnEmbeddedNotoFont()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.items[0].itemName = QStringLiteral("पैरासिटामोल");
        const QString pdf = DesignPdf::print(env, d, 1);
        const QString fonts = PdfTools::fonts(pdf);
        QVERIFY2(fonts.contains(QLatin1String("NotoSansDevanagari")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QLatin1String("DejaVuSans")), qPrintable(fonts));
        // The first two lines of the font table are its headings; each remaining line describes
        // one font.
        for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
            if (!line.trimmed().isEmpty())
                QVERIFY2(line.contains(QLatin1String(" yes ")), qPrintable(QStringLiteral("not embedded: ") + line));
        }
        // The same bill without the name is the control. Its cell has to hold no dark pixel at
        // all, so the ink counted in the first print can only come from the name.
        d.items[0].itemName.clear();
        const QString blank = DesignPdf::print(env, d, 1);
        QTemporaryDir dir;
        // The two renderings share a directory and need different names to avoid overwriting each
        // other. A result of -1 fails both checks.
        QVERIFY(inkInFirstItemCell(pdf, dir, QStringLiteral("named")) > 40);
        QCOMPARE(inkInFirstItemCell(blank, dir, QStringLiteral("blank")), 0);
    }

    // Follows a successful download from dialog to file to toast, waiting at each stage for the
    // one before it.
    void download_writesThePdfUnderTheCleanedName()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("saved.pdf"));
        env.dialogs.setNextAnswer(target);
        InvoiceData d = fixtureInvoice();
        // The slash and colon can't stand in a file name on every system. They become underscores
        // in the suggestion, while the invoice itself still prints the number unchanged.
        d.invoice.invoiceNo = QStringLiteral("2024/INV:7");
        QWidget view;
        view.resize(600, 400);
        view.show();
        downloadSaleInvoice(
            &view, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 1);
        // The PDF is drawn on a pooled thread; the dialog asks once it is ready.
        QTRY_COMPARE(env.dialogs.asked.size(), 1);
        QCOMPARE(env.dialogs.asked.first().suggestedName, QStringLiteral("invoice_2024_INV_7.pdf"));
        QTRY_VERIFY(QFile::exists(target));
        QCOMPARE(PdfTools::pageCount(target), 1);
        QVERIFY(PdfTools::text(target).contains(QLatin1String("2024/INV:7")));
        // The toast names the file without its folder.
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("PDF saved: saved.pdf") });
    }

    void download_failedWrite_showsTheErrorToast()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        // The folder does not exist below the fresh temporary directory, so the file can't be
        // opened for writing.
        env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
        const InvoiceData d = fixtureInvoice();
        QWidget view;
        view.resize(600, 400);
        view.show();
        // ignoreMessage does more than silence the log: Qt Test fails the case if no matching
        // message arrives. It has to be registered before the call that logs.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^downloadSaleInvoice failed: ")));
        downloadSaleInvoice(
            &view, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 1);
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("Failed to save PDF") });
    }

    void totalPastWhatWordsSpell_isRefused()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("big.pdf")));
        InvoiceData d = fixtureInvoice();
        // The amount in words can't be formed for a total of two million million, so no PDF can be
        // drawn.
        d.invoice.grandTotal = 2e12;
        QWidget view;
        view.resize(600, 400);
        view.show();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^downloadSaleInvoice failed: ")));
        downloadSaleInvoice(
            &view, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 4);
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("Failed to save PDF") });
        // The error toast has already been awaited, so an empty list here means that the failure
        // came before any dialog. The answer queued above stays unused.
        QVERIFY(env.dialogs.asked.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("big.pdf"))));
    }

    // A dialog may report "no file" in two ways, as no value or as an empty path, and both have to
    // end the download.
    void download_cancelledDialog_writesNothing_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled") << true;
        QTest::newRow("empty path") << false;
    }
    void download_cancelledDialog_writesNothing()
    {
        TestEnvironment env;
        QFETCH(bool, cancelled);
        QTemporaryDir dir;
        // Everywhere a cancelled download could still write lands in `dir`:
        // the suggested name taken as a path relative to the working
        // directory, and an answer to a second dialog.
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // Declared after dir and therefore run before it: the working directory is left before the
        // temporary directory is removed. It also runs when a failed QVERIFY returns early.
        const auto restore = qScopeGuard([&home] { QDir::setCurrent(home); });
        env.dialogs.setNextAnswer(cancelled ? std::nullopt : std::optional<QString>(QString()));
        env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("second.pdf")));
        const InvoiceData d = fixtureInvoice();
        downloadSaleInvoice(
            nullptr, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 1);
        QTRY_COMPARE(env.dialogs.asked.size(), 1);
        // Nothing signals that a write did not happen, so a stray one gets a short time to show
        // before the directory is checked.
        QTest::qWait(20);
        QVERIFY2(QDir(dir.path()).isEmpty(), qPrintable(QDir(dir.path()).entryList(QDir::Files).join(u' ')));
    }

    void download_failedWrite_isLoggedAndSurvivesAClosedView()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
        const InvoiceData d = fixtureInvoice();
        // On the heap so that it can be destroyed while the download is still running.
        auto *view = new QWidget;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^downloadSaleInvoice failed: ")));
        downloadSaleInvoice(
            view, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 1);
        delete view; // closed before the outcome arrives: no toast, no crash
        QTRY_COMPARE(env.dialogs.asked.size(), 1); // still saved, as far as the write goes
        // Leaves time for a late toast, which would otherwise appear after the check. The log
        // message registered above is the trace the failure still has to leave.
        QTest::qWait(50);
        QVERIFY(toastTexts().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/folder/x.pdf"))));
    }

    void print_cancelledDialog_reportsNothing()
    {
        TestEnvironment env;
        env.printer.cancelNext = true;
        const InvoiceData d = fixtureInvoice();
        printSaleInvoice(
            nullptr, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName, d.mobileNumber, 1);
        // The job name is recorded even though the dialog is cancelled, and before the call
        // returns, so no waiting is needed. Only the list of PDFs stays empty.
        QCOMPARE(env.printer.jobNames, QStringList { QStringLiteral("invoice_INV-7") });
        QVERIFY(env.printer.pdfFiles.isEmpty());
    }

    // Reports time and size without a limit on either, so a slow machine can't fail it. It calls
    // the drawing code directly, which keeps printer, dialog and thread hand-over out of the
    // measurement.
    void benchmark_hundredLineInvoicePdf()
    {
        TestEnvironment env;
        const InvoiceData d = DesignPdf::manyLines(100);
        QElapsedTimer timer;
        timer.start();
        const auto bytes = Invoice::toPdf(Invoice::buildDesign(d, 1));
        qInfo("100-line invoice PDF: %lld ms, %lld bytes", qlonglong(timer.elapsed()),
            qlonglong(bytes ? bytes->size() : 0));
        // The result is tested for presence first, since it may be empty; "%PDF" is how a PDF file
        // begins.
        QVERIFY(bytes && bytes->startsWith("%PDF"));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here for its Q_OBJECT
// code to be linked.
QTEST_MAIN(TestSaleInvoicePdf)
#include "test_sale_invoice_pdf.moc"
