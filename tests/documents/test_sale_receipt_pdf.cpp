/*
 * Prints and downloads the same kind of bill as a till receipt on 80 mm and 58 mm rolls and reads
 * the PDF back to check its page size, lines, amounts and QR code. printReceipt hides the wait for
 * the PDF drawn in the background, and the helpers after it turn that PDF into a page size,
 * trimmed lines or single amounts. Tests that apply to both rolls share one table through
 * rolls_data(). The totals are checked against an A4 invoice printed from the same data, so the
 * two documents can't drift apart.
 */
#include "sale_invoice_print.h"

#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "invoice_qr.h"
#include "invoice_text.h"
#include "receipt/receipt_design.h"
#include "test_invoice_design_2_to_5_tools.h"

#include "../shell/test_paged_pdf_tools.h"
#include "test_platform.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QTest>

#include <cmath>

// Lets a roll be stored in a QVariant and so be a column of a Qt Test table. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Receipt::Roll)

namespace {

// Prints one receipt and returns the path of its PDF, or an empty string if none arrives in time
// or more than one does.
QString printReceipt(TestEnvironment &env, const InvoiceData &d, Receipt::Roll roll)
{
    // Counting from here and not from zero allows several prints in one environment, as the totals
    // test does.
    const qsizetype before = env.printer.pdfFiles.size();
    printSaleDocument(nullptr, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName,
                      d.mobileNumber, SaleDocumentForm{roll, 1});
    // Drawn after the dialog on a pooled thread, and listed once it is.
    if (!QTest::qWaitFor([&] { return env.printer.pdfFiles.size() > before; }, TestWait::acrossProcessMs))
        return QString();
    return env.printer.pdfFiles.size() == before + 1 ? env.printer.pdfFiles.last() : QString();
}

/// The page size pdfinfo reports, in points.
QSizeF pageSize(const QString &pdf)
{
    // An 80 mm roll should read about 226.77 points wide. Without a match the result is an invalid
    // size with a width of -1, which fails any comparison with a paper width.
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                       .match(PdfTools::info(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

/// `pdftotext -layout` lines, blanks at both ends trimmed; blanks inside a
/// line are kept, so two columns stay apart and a wrapped text is two lines.
QStringList layoutLines(const QString &pdf)
{
    QStringList out;
    for (const QString &l : PdfTools::text(pdf, std::nullopt, true).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

/// The line that reads `left`, then at least one blank, then `right` at its end.
bool hasRow(const QStringList &lines, const QString &left, const QString &right)
{
    // Escaping makes the dot in "Rs." and similar characters literal. The anchors at both ends
    // reject a line with anything else on it, and also a label and amount that ended up on
    // separate lines.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(left) + QStringLiteral("\\s+")
                                + QRegularExpression::escape(right) + QStringLiteral("$"));
    return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return re.match(l).hasMatch(); });
}

/// The amount after `label` on its line ("Subtotal   Rs. 120.00" -> 120.00), any case of the label;
/// the label starts its line or follows a blank.
std::optional<double> amountAfter(const QStringList &lines, const QString &label)
{
    // Requiring a blank or the line's start before the label keeps "Total" from matching inside
    // "Subtotal". A minus before "Rs." is accepted but stays outside the captured number.
    const QRegularExpression re(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(label)
                                    + QStringLiteral("\\s+-?Rs\\. (-?[\\d.]+)"),
                                QRegularExpression::CaseInsensitiveOption);
    // The first line that matches decides. A missing label gives no value, which differs from a
    // printed 0.00.
    for (const QString &l : lines)
        if (const auto m = re.match(l); m.hasMatch())
            return m.captured(1).toDouble();
    return std::nullopt;
}

// A bill with the given number of distinct items; the head and the totals stay those of the
// fixture and are not summed from the items.
InvoiceData longBill(int lines)
{
    InvoiceData d = fixtureInvoice();
    d.items.clear();
    for (int i = 1; i <= lines; ++i) {
        SaleInvoiceItem it;
        it.itemName = QStringLiteral("Medicine%1 Tablet").arg(i, 2, 10, QLatin1Char('0'));
        it.batchNumber = QStringLiteral("BT%1").arg(4400 + i);
        // The remainder keeps the month between 01 and 12: item 11 gets 12 and item 12 gets 01.
        it.expiryDate = QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        it.unitsPerPack = 10;
        it.unit = QStringLiteral("strip");
        it.displayQty = i % 3 + 1;
        it.qtyTabs = it.displayQty * 10;
        // The price is per tablet. Item 1 has 2 strips, so 20 tablets at 2.25 make a line total of
        // 45.00, or 22.50 for each strip.
        it.mrp = 1.25 + i;
        it.lineTotal = it.qtyTabs * it.mrp;
        d.items.append(it);
    }
    return d;
}

} // namespace

class TestSaleReceiptPdf final : public QObject
{
    Q_OBJECT

private slots:
    // The table both rolls share. Qt Test finds a table by the test's name, so each test using it
    // has its own _data slot that forwards here. A test need not fetch widthMm.
    void rolls_data()
    {
        QTest::addColumn<Receipt::Roll>("roll");
        QTest::addColumn<double>("widthMm");
        QTest::newRow("80 mm") << Receipt::Roll::mm80 << 80.0;
        QTest::newRow("58 mm") << Receipt::Roll::mm58 << 58.0;
    }

    void sixtyLineBill_isOnePageOfTheRollsWidth_everyLineReadsBack_data() { rolls_data(); }
    void sixtyLineBill_isOnePageOfTheRollsWidth_everyLineReadsBack()
    {
        QFETCH(Receipt::Roll, roll);
        QFETCH(double, widthMm);
        TestEnvironment env;
        const InvoiceData d = longBill(60);
        const QString pdf = printReceipt(env, d, roll);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(env.printer.jobNames.last(), QStringLiteral("receipt_INV-7"));
        // The print dialog is offered the roll, not A4.
        QCOMPARE(qRound(env.printer.pages.last().width()), qRound(widthMm));
        QCOMPARE(PdfTools::pageCount(pdf), 1);
        const QSizeF page = pageSize(pdf);
        // Millimetres become points by 72 / 25.4, which gives 226.77 for 80 mm and 164.41 for 58
        // mm.
        QVERIFY2(std::abs(page.width() - widthMm * 72 / 25.4) < 0.5, qPrintable(PdfTools::info(pdf)));
        QVERIFY2(page.height() > 600 && page.height() < 14400, qPrintable(PdfTools::info(pdf)));
        // The page is cut to the content as the writer sets it: the last line
        // ends where the bottom margin begins, neither cut nor far above it.
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        // Searched from the back, because the greeting ends the receipt and its last word marks
        // where the content stops.
        const auto last = std::find_if(words.rbegin(), words.rend(), [](const PdfTools::Word &w) { return w.text == QLatin1String("soon!"); });
        QVERIFY(last != words.rend());
        // Word positions count downwards from the top of the page, so this is what remains between
        // the last line and the 6 mm bottom margin, about 17 points.
        const double gap = page.height() - Paged::mm(6) - last->yMax;
        QVERIFY2(gap > 0 && gap < 4, qPrintable(QStringLiteral("%1 pt under the last line").arg(gap)));

        const QStringList lines = layoutLines(pdf);
        for (int i = 0; i < d.items.size(); ++i) {
            const SaleInvoiceItem &it = d.items[i];
            const QString name = QStringLiteral("%1. ").arg(i + 1) + it.itemName;
            // contains() on the list compares whole lines, so a name that wrapped is not found.
            // Item 1 has to read "1. Medicine01 Tablet".
            QVERIFY2(lines.contains(name), qPrintable(name + QStringLiteral(" in: ") + lines.join(u'\n')));
            const QString batch = QStringLiteral("Batch: ") + it.batchNumber + QStringLiteral(", Exp: ") + it.expiryDate;
            QVERIFY2(lines.contains(batch), qPrintable(batch + QStringLiteral(" in: ") + lines.join(u'\n')));
            // The price of the unit the quantity counts (a strip's beside strips),
            // so the quantity times the printed price is the printed amount.
            const InvoiceText::LinePrice price = InvoiceText::linePrice(it);
            const QString mrp = price.price;
            const QString amount = QString::number(it.lineTotal, 'f', 2);
            // Both sides are rounded to whole hundredths first, so floating-point noise can't fail
            // an equal amount. For item 1, 2 strips at 22.50 and the amount of 45.00 both give
            // 4500.
            QCOMPARE(std::llround(price.quantity * mrp.toDouble() * 100), std::llround(amount.toDouble() * 100));
            // The narrow roll gives the quantity a line of its own and the MRP beside the amount.
            const bool narrow = roll == Receipt::Roll::mm58;
            // Both branches are made a QString because the operands of ?: need a common type, and
            // + on strings may yield a string builder instead.
            const QString left = narrow ? QString(QStringLiteral("MRP ") + mrp) : QString(it.qtyLabel() + QStringLiteral(" x ") + mrp);
            if (narrow)
                QVERIFY2(lines.contains(it.qtyLabel()), qPrintable(it.qtyLabel()));
            QVERIFY2(hasRow(lines, left, amount), qPrintable(left + QStringLiteral(" | ") + amount));
        }
    }

    void totals_equalTheA4InvoiceOfTheSameBill_data() { rolls_data(); }
    void totals_equalTheA4InvoiceOfTheSameBill()
    {
        QFETCH(Receipt::Roll, roll);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        // The grand total is not recalculated and stays 126.50, which is why the amount in words
        // below is still that of the plain fixture.
        d.invoice.discount = 12.25;
        const QStringList receipt = layoutLines(printReceipt(env, d, roll));
        const QString a4Pdf = DesignPdf::print(env, d, 1);
        // The A4 design sets its summary beside other blocks: its text in drawing order.
        const QStringList a4Lines{DesignPdf::flatText(a4Pdf)};
        // Each pair holds the wording on the receipt and on the A4 invoice, as the two don't
        // always write a label alike.
        const QList<std::pair<QString, QString>> labels = {
            {"Subtotal", "Subtotal"}, {"CGST", "CGST"}, {"SGST", "SGST"}, {"GRAND TOTAL", "Grand Total"},
            {"Paid", "Paid"}, {"Balance Due", "Balance due"}};
        for (const auto &[onReceipt, onA4] : labels) {
            const auto mine = amountAfter(receipt, onReceipt);
            const auto theirs = amountAfter(a4Lines, onA4);
            // Both values have to be present before they are dereferenced below.
            QVERIFY2(mine && theirs, qPrintable(onReceipt + QStringLiteral(": ") + receipt.join(u'\n')));
            QCOMPARE(*mine, *theirs);
        }
        QVERIFY(hasRow(receipt, QStringLiteral("Discount"), QStringLiteral("-Rs. 12.25")));
        QVERIFY(hasRow(receipt, QStringLiteral("Payment"), QStringLiteral("UPI")));
        // The amount in words may wrap on a narrow roll, so it is looked for in the running text
        // and not line by line.
        const QString words = DesignPdf::flatText(printReceipt(env, d, roll));
        QVERIFY2(words.contains(QStringLiteral("Rupees One Hundred Twenty Six and Fifty Paise Only")), qPrintable(words));
        QVERIFY(words.endsWith(QStringLiteral("Get well soon!")));
    }

    void qrCode_decodesAtThermalResolution_data() { rolls_data(); }
    void qrCode_decodesAtThermalResolution()
    {
        QFETCH(Receipt::Roll, roll);
        TestEnvironment env;
        // Six lines keep the whole bill in the code, the densest a receipt's code gets.
        InvoiceData d = longBill(6);
        // If the bill outgrew the cap, the code would no longer carry all of it and the test would
        // pass on an easier one.
        QVERIFY(InvoiceQr::payload(d).size() <= InvoiceQr::maxPayloadBytes);
        const QString pdf = printReceipt(env, d, roll);
        QTemporaryDir dir;
        // 203 dpi is the usual resolution of thermal printers, so the modules are as coarse as
        // they would be on paper.
        const QImage page = DesignPdf::renderPage(pdf, 1, 203, dir);
        QVERIFY(!page.isNull());
        const QString png = dir.filePath(QStringLiteral("receipt203.png"));
        QVERIFY(page.save(png));
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        QVERIFY(zbar.waitForFinished(60000));
        QByteArray decoded = zbar.readAllStandardOutput();
        // zbarimg ends its output with a line feed that is not part of the code. Just one is
        // removed, so the rest is compared unchanged.
        if (decoded.endsWith('\n'))
            decoded.chop(1);
        QCOMPARE(decoded, InvoiceQr::content(d));
    }

    void longNames_wrapInsideThePrintedWidth_data() { rolls_data(); }
    void longNames_wrapInsideThePrintedWidth()
    {
        QFETCH(Receipt::Roll, roll);
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.items[0].itemName = QStringLiteral("Amoxicillin and Potassium Clavulanate Tablets IP 625 mg Extended");
        d.items[0].batchNumber = QStringLiteral("AMXCLV2026-000123");
        d.address = QStringLiteral("Shop 4, Ground Floor, Lake View Apartments, 221 Rash Behari Avenue, Kolkata 700029");
        const QString pdf = printReceipt(env, d, roll);
        QCOMPARE(PdfTools::pageCount(pdf), 1);
        // The printable strip is centred on the paper, so its right edge is half the sum of both
        // widths. A strip of 72 mm on 80 mm paper, for example, would end at 76 mm.
        const double right = Paged::mm((Receipt::paperWidthMm(roll) + Receipt::printableWidthMm(roll)) / 2);
        QString whole;
        for (const PdfTools::Word &w : PdfTools::words(pdf)) {
            QVERIFY2(w.xMax <= right + 0.5, qPrintable(QStringLiteral("%1 ends at %2 past %3").arg(w.text).arg(w.xMax).arg(right)));
            // Joining the words with single blanks makes a name that wrapped over two lines
            // readable as one text.
            whole += w.text + QLatin1Char(' ');
        }
        QVERIFY2(whole.contains(QStringLiteral("Amoxicillin and Potassium Clavulanate")), qPrintable(whole));
        QVERIFY2(whole.contains(QStringLiteral("Extended")), qPrintable(whole));
        // The batch number has to stay in one piece: a break inside it would put a blank in the
        // joined text.
        QVERIFY2(whole.contains(QStringLiteral("AMXCLV2026-000123")), qPrintable(whole));
    }

    void cancelledBill_saysSoAcrossTheTop()
    {
        TestEnvironment env;
        InvoiceData d = fixtureInvoice();
        d.invoice.status = QStringLiteral("cancelled");
        const QStringList lines = layoutLines(printReceipt(env, d, Receipt::Roll::mm58));
        QVERIFY(!lines.isEmpty());
        // The mark comes before the shop's name, so it is the first thing read on the receipt.
        QCOMPARE(lines.first(), QStringLiteral("CANCELLED"));
        QCOMPARE(lines.at(1), QStringLiteral("Shanti Medical Hall"));
        // The fixture with its status untouched is the control that the mark depends on the
        // status.
        const QStringList plain = layoutLines(printReceipt(env, fixtureInvoice(), Receipt::Roll::mm58));
        QVERIFY(!plain.contains(QStringLiteral("CANCELLED")));
    }

    void download_savesAPdfOfTheRollsPage()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        env.dialogs.setNextAnswer(path);
        const InvoiceData d = fixtureInvoice();
        downloadSaleDocument(nullptr, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName,
                             d.mobileNumber, SaleDocumentForm{Receipt::Roll::mm80, 1});
        // The dialog is asked before the file is written, so once the file exists the list read
        // below has an entry; last() must not be called on an empty list.
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(env.dialogs.asked.last().suggestedName, QStringLiteral("receipt_INV-7.pdf"));
        QCOMPARE(PdfTools::pageCount(path), 1);
        QVERIFY(std::abs(pageSize(path).width() - Paged::mm(80)) < 0.5);
    }
};

QTEST_MAIN(TestSaleReceiptPdf)
#include "test_sale_receipt_pdf.moc"
