// Every document the counter prints, read back as a customer reads it: the
// five A4 designs and the two receipt rolls from realistic bills (ten-letter
// batch numbers, a long shop name and licence, totals in lakhs, sixty lines),
// and the sticker sheet. Each document is rendered once per bill and reused
// by every check that reads it.

#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "invoice_fonts.h"
#include "invoice_qr.h"
#include "invoice_text.h"
#include "receipt/receipt_design.h"
#include "stickers/sticker_label.h"
#include "stickers/sticker_sheet.h"
#include "test_invoice_design_2_to_5_tools.h"

#include "../shell/test_paged_pdf_tools.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{

/// The seven documents of a bill: designs 1 to 5 and the two receipt rolls.
const QStringList kKinds { QStringLiteral("design 1"), QStringLiteral("design 2"), QStringLiteral("design 3"),
    QStringLiteral("design 4"), QStringLiteral("design 5"), QStringLiteral("receipt 80 mm"),
    QStringLiteral("receipt 58 mm") };

std::optional<QByteArray> render(const InvoiceData &d, const QString &kind)
{
    if (kind.startsWith(QLatin1String("receipt")))
        return Invoice::toPdf(
            Receipt::build(d, kind.contains(QLatin1String("58")) ? Receipt::Roll::mm58 : Receipt::Roll::mm80));
    return Invoice::toPdf(Invoice::buildDesign(d, kind.back().digitValue()));
}

/// `pdftotext -layout` lines, blanks at both ends trimmed, empty lines left out.
QStringList layoutLines(const QString &pdf)
{
    QStringList out;
    for (const QString &l : PdfTools::text(pdf, std::nullopt, true).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.trimmed().normalized(QString::NormalizationForm_KC);
    return out;
}

double paise(double rupees)
{
    return std::round(rupees * 100);
}

/// A bill whose GST has an odd number of paise: the halves cannot both be exact.
InvoiceData taxBill(double gst, double grandTotal)
{
    InvoiceData d = fixtureInvoice();
    d.invoice.gstAmount = gst;
    d.invoice.grandTotal = grandTotal;
    d.invoice.discount = 0;
    d.invoice.subtotal = std::round((grandTotal - gst) * 100) / 100;
    d.invoice.paidAmount = grandTotal;
    d.invoice.dueAmount = 0;
    return d;
}

/// The amount after `label` on a line of its own ("CGST     Rs. 139.77").
std::optional<double> amountAfter(const QStringList &lines, const QString &label)
{
    // A letter-spaced caption reads back one letter a word ("G R A N D T O T A L").
    QString spaced;
    for (const QChar c : label)
        if (!c.isSpace())
            spaced += (spaced.isEmpty() ? QString() : QStringLiteral("\\s*")) + QRegularExpression::escape(QString(c));
    const QRegularExpression re(
        QStringLiteral("(?:^|\\s)") + spaced + QStringLiteral("\\s+(-?)Rs\\. (\\d+\\.\\d\\d)(?:\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &l : lines) {
        const auto m = re.match(l);
        if (m.hasMatch())
            return (m.captured(1).isEmpty() ? 1 : -1) * m.captured(2).toDouble();
    }
    return std::nullopt;
}

/// The last line of each design's content, in its order.
const QStringList kLastLines { QStringLiteral("Get well soon!"), QStringLiteral("GET WELL SOON"),
    QStringLiteral("THANK YOU FOR CHOOSING"), QStringLiteral("THANK YOU • STAY HEALTHY"),
    QStringLiteral("THANK YOU • STAY HEALTHY") };

/// Half a tenth of a point: the reader's boxes are given to a thousandth.
constexpr double kSizeTolerance = 0.05;

/// The height of a reader's box around `text` drawn at `size` points in the
/// invoice's face, regular or bold: a size read back divides by it.
double boxPerPoint(bool bold)
{
    static double heights[2] = { 0, 0 };
    double &h = heights[bold ? 1 : 0];
    if (h > 0)
        return h;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("size.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QPainter p(&writer);
        p.scale(1200 / 72.0, 1200 / 72.0);
        QFont f(Invoice::fontFamilies().first());
        f.setPointSizeF(10 * 72.0 / writer.logicalDpiY());
        f.setBold(bold);
        p.setFont(f);
        p.drawText(QPointF(50, 50), QStringLiteral("AC2608 Paracetamol"));
    }
    const QList<PdfTools::Word> words = PdfTools::words(path);
    h = words.isEmpty() ? 1 : (words.first().yMax - words.first().yMin) / 10;
    return h;
}

struct ItemSizes {
    int found = 0;
    double least = 1e9;
};

/// The sizes, in points, that each line of `bill` prints its batch number
/// (regular) and the first word of its name (bold) at: the least over the
/// lines, and how many lines were found.
ItemSizes itemSizes(const QList<PdfTools::Word> &words, const InvoiceData &bill)
{
    ItemSizes out;
    for (const SaleInvoiceItem &it : bill.items) {
        const auto batch = std::find_if(
            words.begin(), words.end(), [&](const PdfTools::Word &w) { return w.text == it.batchNumber; });
        if (batch == words.end())
            continue;
        // The name's first word on the same row, left of the batch.
        const QString first = it.itemName.section(u' ', 0, 0);
        const auto name = std::find_if(words.begin(), words.end(), [&](const PdfTools::Word &w) {
            return w.text == first && w.page == batch->page && std::abs(w.yMin - batch->yMin) < 1
                && w.xMax < batch->xMin;
        });
        if (name == words.end())
            continue;
        ++out.found;
        for (const double size :
            { (batch->yMax - batch->yMin) / boxPerPoint(false), (name->yMax - name->yMin) / boxPerPoint(true) })
            out.least = std::min(out.least, size);
    }
    return out;
}

} // namespace

class TestDocumentsOnPaper : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QHash<QString, QString> _files;

    /// The PDF of `bill` as `kind`, rendered on first use and kept for the other checks.
    QString pdf(const QString &billName, const InvoiceData &bill, const QString &kind)
    {
        const QString key = billName + QLatin1Char('|') + kind;
        if (const auto found = _files.constFind(key); found != _files.constEnd())
            return *found;
        const auto bytes = render(bill, kind);
        if (!bytes)
            return QString();
        const QString path = _dir.filePath(
            QString(key).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))
            + QStringLiteral(".pdf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
            return QString();
        f.close();
        _files.insert(key, path);
        return path;
    }

    static void everyKind()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kKinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }

private slots:
    void taxRows_addUpToTheGstAndTheGrandTotal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("grandTotal");
        for (const QString &kind : kKinds) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", GST 0.05"))) << kind << 0.05 << 1.05;
            QTest::newRow(qPrintable(kind + QStringLiteral(", GST 279.53"))) << kind << 279.53 << 2600.0;
            QTest::newRow(qPrintable(kind + QStringLiteral(", GST 176.99"))) << kind << 176.99 << 1650.0;
        }
    }
    void taxRows_addUpToTheGstAndTheGrandTotal()
    {
        QFETCH(QString, kind);
        QFETCH(double, gst);
        QFETCH(double, grandTotal);
        const InvoiceData bill = taxBill(gst, grandTotal);
        const QStringList lines = layoutLines(pdf(QStringLiteral("gst %1").arg(gst), bill, kind));
        const auto subtotal = amountAfter(lines, QStringLiteral("Subtotal"));
        const auto cgst = amountAfter(lines, QStringLiteral("CGST"));
        const auto sgst = amountAfter(lines, QStringLiteral("SGST"));
        const auto total = amountAfter(lines, QStringLiteral("Grand Total"));
        QVERIFY2(subtotal && cgst && sgst && total, qPrintable(lines.join(u'\n')));
        QCOMPARE(paise(*cgst) + paise(*sgst), paise(gst));
        // The central half is the one rounded up: 0.05 is 0.03 and 0.02.
        QCOMPARE(paise(*cgst), std::ceil(paise(gst) / 2));
        QCOMPARE(paise(*subtotal) + paise(*cgst) + paise(*sgst), paise(*total));
    }

    void realisticBill_printsEveryNumberDateAndCodeWholeOnOneLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lines");
        for (const QString &kind : kKinds) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", 13 lines"))) << kind << 13;
            QTest::newRow(qPrintable(kind + QStringLiteral(", 60 lines"))) << kind << 60;
        }
    }
    void realisticBill_printsEveryNumberDateAndCodeWholeOnOneLine()
    {
        QFETCH(QString, kind);
        QFETCH(int, lines);
        const InvoiceData bill = realisticInvoice(lines);
        const QString file = pdf(QStringLiteral("realistic %1").arg(lines), bill, kind);
        QVERIFY(!file.isEmpty());
        const QStringList printed = layoutLines(file);
        QStringList whole { bill.invoice.invoiceNo, QStringLiteral("17/12/2026"), bill.gstin,
            QStringLiteral("MH-PZ3-20B-123456,"), QStringLiteral("MH-PZ3-21B-123457"), bill.mobileNumber,
            InvoiceText::money(bill.invoice.grandTotal), InvoiceText::money(bill.invoice.subtotal) };
        for (const SaleInvoiceItem &it : bill.items)
            whole << it.batchNumber << InvoiceText::plainAmount(it.lineTotal);
        QStringList broken;
        for (const QString &piece : std::as_const(whole))
            if (std::none_of(printed.begin(), printed.end(), [&](const QString &l) { return l.contains(piece); }))
                broken << piece;
        QVERIFY2(broken.isEmpty(),
            qPrintable(QStringLiteral("not whole on one line: %1\n%2").arg(broken.join(u' '), printed.join(u'\n'))));
        QVERIFY2(bill.invoice.grandTotal > 100000 || lines < 60, "the sixty-line bill runs into lakhs");
    }

    void everyLine_quantityTimesItsPriceIsItsAmount_data() { everyKind(); }
    void everyLine_quantityTimesItsPriceIsItsAmount()
    {
        QFETCH(QString, kind);
        const InvoiceData bill = realisticInvoice(13);
        const QStringList printed = layoutLines(pdf(QStringLiteral("realistic 13"), bill, kind));
        // The quantity, its unit's price and the amount as the line prints them:
        // "2 strips ... 34.42 68.84" on A4, "2 strips (20 tabs) x 34.42  68.84" on
        // the wide roll; the narrow roll prints the quantity on the line above
        // "MRP 34.42  68.84".
        static const QRegularExpression qtyRe(QStringLiteral("(?:^|\\s)(\\d+) (?:strips?|tabs?)(?:\\s|$)"));
        static const QRegularExpression priceRe(QStringLiteral("(\\d+\\.\\d{2,4})\\s+(\\d+\\.\\d\\d)$"));
        int checked = 0;
        std::optional<int> quantity;
        for (const QString &line : printed) {
            if (const auto q = qtyRe.match(line); q.hasMatch())
                quantity = q.captured(1).toInt();
            const auto m = priceRe.match(line);
            if (!m.hasMatch() || !quantity || line.contains(QLatin1String("Rs.")))
                continue;
            const double price = m.captured(1).toDouble();
            const double amount = m.captured(2).toDouble();
            QVERIFY2(std::llround(*quantity * price * 100) == std::llround(amount * 100),
                qPrintable(QStringLiteral("%1 x %2 is not %3 in: %4").arg(*quantity).arg(price).arg(amount).arg(line)));
            quantity.reset();
            ++checked;
        }
        QCOMPARE(checked, int(bill.items.size()));
    }

    void twentyLetterBatch_staysOnOneLine_data() { everyKind(); }
    void twentyLetterBatch_staysOnOneLine()
    {
        QFETCH(QString, kind);
        InvoiceData bill = realisticInvoice(3);
        bill.items[1].batchNumber = QStringLiteral("MHPZ3AC2608001234567");
        const QStringList printed = layoutLines(pdf(QStringLiteral("batch of 20"), bill, kind));
        QVERIFY2(std::any_of(printed.begin(), printed.end(),
                     [&](const QString &l) { return l.contains(bill.items[1].batchNumber); }),
            qPrintable(printed.join(u'\n')));
    }

    void tenLineBill_printsOnOneSheet_data()
    {
        QTest::addColumn<int>("design");
        for (int design = 1; design <= 5; ++design)
            QTest::newRow(qPrintable(QStringLiteral("design %1").arg(design))) << design;
    }
    void tenLineBill_printsOnOneSheet()
    {
        QFETCH(int, design);
        const InvoiceData bill = realisticInvoice(10);
        const QString file = pdf(QStringLiteral("ten lines"), bill, QStringLiteral("design %1").arg(design));
        QCOMPARE(PdfTools::pageCount(file), 1);
        // Nothing was dropped to make it fit: the shop, its licence, the last
        // line and the foot down to the design's last line are there.
        const QString text = DesignPdf::flatText(file);
        for (const QString &piece : { bill.pharmacyName, bill.licenseNumber, bill.items.last().batchNumber,
                 QStringLiteral("Balance"), kLastLines.at(design - 1) })
            QVERIFY2(DesignPdf::contains(text, piece), qPrintable(piece + QStringLiteral(" missing in: ") + text));
        const QList<PdfTools::Word> words = PdfTools::words(file);
        const double pageHeight = QPageSize(QPageSize::A4).size(QPageSize::Point).height();
        for (const PdfTools::Word &w : words)
            QVERIFY2(w.yMin >= 0 && w.yMax <= pageHeight, qPrintable(w.text + QStringLiteral(" off the sheet")));
        // The items stay readable: every line's texts at 9 points or more.
        const ItemSizes sizes = itemSizes(words, bill);
        QCOMPARE(sizes.found, int(bill.items.size()));
        QVERIFY2(sizes.least >= 9 - kSizeTolerance, qPrintable(QStringLiteral("item text %1 pt").arg(sizes.least)));
    }

    void elevenLineBill_flowsOnAtFullSize_data()
    {
        QTest::addColumn<int>("design");
        for (int design = 1; design <= 5; ++design)
            QTest::newRow(qPrintable(QStringLiteral("design %1").arg(design))) << design;
    }
    void elevenLineBill_flowsOnAtFullSize()
    {
        QFETCH(int, design);
        const InvoiceData bill = realisticInvoice(11);
        const QString file = pdf(QStringLiteral("eleven lines"), bill, QStringLiteral("design %1").arg(design));
        const int pages = PdfTools::pageCount(file);
        QVERIFY2(pages >= 2, qPrintable(QStringLiteral("%1 page(s)").arg(pages)));
        const QList<PdfTools::Word> words = PdfTools::words(file);
        // Drawn at its own size, not made smaller as a short bill may be:
        // the items' 9.5 points at least.
        const ItemSizes sizes = itemSizes(words, bill);
        QCOMPARE(sizes.found, int(bill.items.size()));
        QVERIFY2(sizes.least >= 9.5 - kSizeTolerance, qPrintable(QStringLiteral("item text %1 pt").arg(sizes.least)));
        // The table runs on between whole rows, in order, its header row
        // printed once; the foot follows the last line.
        int lastPage = 0;
        double lastTop = -1;
        for (const SaleInvoiceItem &it : bill.items) {
            const auto at = std::find_if(
                words.begin(), words.end(), [&](const PdfTools::Word &w) { return w.text == it.batchNumber; });
            QVERIFY2(at != words.end(), qPrintable(it.batchNumber));
            const auto amount = std::find_if(words.begin(), words.end(), [&](const PdfTools::Word &w) {
                return w.text == InvoiceText::plainAmount(it.lineTotal) && w.page == at->page
                    && std::abs(w.yMin - at->yMin) < 1;
            });
            QVERIFY2(
                amount != words.end(), qPrintable(it.batchNumber + QStringLiteral(": its amount is not on its row")));
            QVERIFY(at->page > lastPage || (at->page == lastPage && at->yMin > lastTop));
            lastPage = at->page;
            lastTop = at->yMin;
        }
        QCOMPARE(
            std::count_if(words.begin(), words.end(), [](const PdfTools::Word &w) { return w.text == u"Batch"; }), 1);
        const QString lastPageText = DesignPdf::flatText(file, pages);
        QVERIFY2(DesignPdf::contains(lastPageText, kLastLines.at(design - 1)), qPrintable(lastPageText));
        const auto balance = std::find_if(
            words.begin(), words.end(), [](const PdfTools::Word &w) { return w.text.startsWith(u"Balance"); });
        QVERIFY(balance != words.end());
        QVERIFY(balance->page > lastPage || (balance->page == lastPage && balance->yMin > lastTop));
        // Design 1's footer band is on every page.
        if (design == 1)
            for (int page = 1; page <= pages; ++page)
                QVERIFY2(DesignPdf::contains(DesignPdf::flatText(file, page), QStringLiteral("Get well soon!")),
                    qPrintable(QStringLiteral("no footer on page %1").arg(page)));
    }

    void longestQrPayload_decodesAt200Dpi_data()
    {
        QTest::addColumn<int>("design");
        for (int design = 1; design <= 5; ++design)
            QTest::newRow(qPrintable(QStringLiteral("design %1").arg(design))) << design;
    }
    void longestQrPayload_decodesAt200Dpi()
    {
        QFETCH(int, design);
        // The longest bill whose code still holds the whole bill, as a
        // sixty-line bill makes it: its lines cut down until the payload fits.
        InvoiceData bill = realisticInvoice(60);
        while (InvoiceQr::payload(bill).size() > InvoiceQr::maxPayloadBytes)
            bill.items.removeLast();
        QVERIFY(InvoiceQr::payload(bill).size() > InvoiceQr::maxPayloadBytes - 120);
        const QString file = pdf(QStringLiteral("longest code"), bill, QStringLiteral("design %1").arg(design));
        QTemporaryDir dir;
        QStringList decoded;
        for (int page = 1; page <= PdfTools::pageCount(file); ++page) {
            const QImage image = DesignPdf::renderPage(file, page, 200, dir);
            const QString png = dir.filePath(QStringLiteral("page%1.png").arg(page));
            QVERIFY(image.save(png));
            const QString out
                = PdfTools::run(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), png });
            if (!out.startsWith(QLatin1Char('<')) && !out.trimmed().isEmpty())
                decoded << out.trimmed();
        }
        QCOMPARE(decoded, QStringList { QString::fromUtf8(InvoiceQr::payload(bill)) });
    }

    /// Names as a hostile or broken record brings them, with a right-to-left
    /// override, an isolate and a control character: every document prints
    /// them as they are written, none of the marks on paper.
    void markedNames_printAsWritten_data()
    {
        everyKind();
        QTest::newRow("stickers") << QStringLiteral("stickers");
    }
    void markedNames_printAsWritten()
    {
        QFETCH(QString, kind);
        const auto marked = [](const QString &name) -> QString {
            return QStringLiteral("\u202E") + name.left(1) + QChar(0x07) + name.mid(1) + QStringLiteral("\u2066");
        };
        InvoiceData bill = fixtureInvoice();
        bill.invoice.customerName = marked(QStringLiteral("Rahul Das"));
        bill.items[1].itemName = marked(QStringLiteral("Cough Syrup"));
        QString path;
        if (kind == QLatin1String("stickers")) {
            path = _dir.filePath(QStringLiteral("marked_stickers.pdf"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(buildStickerPdfBytes({ StickerLabel(7, bill.items[1].itemName, 70, QStringLiteral("VEL00260801"),
                QStringLiteral("CS1"), QStringLiteral("2028-08-31")) }));
        } else {
            path = pdf(QStringLiteral("marked"), bill, kind);
        }
        QVERIFY(!path.isEmpty());
        const QString printed = PdfTools::text(path);
        for (const QChar c : printed)
            QVERIFY2(c == u'\n' || c == u'\f'
                    || (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format),
                qPrintable(QStringLiteral("U+%1 printed in:\n").arg(c.unicode(), 4, 16, QLatin1Char('0')) + printed));
        const QString words = printed.simplified();
        if (kind != QLatin1String("stickers"))
            QVERIFY2(words.contains(QStringLiteral("Rahul Das"), Qt::CaseInsensitive), qPrintable(printed));
        QVERIFY2(words.contains(QStringLiteral("Cough Syrup"), Qt::CaseInsensitive), qPrintable(printed));
    }

    void stickers_keepTwelveLetterBatchesWholeAndShortenLongNames()
    {
        QList<StickerLabel> labels;
        for (int i = 0; i < 12; ++i) {
            const QString name = i % 2 == 0
                ? QStringLiteral("Amoxicillin and Potassium Clavulanate Oral Suspension IP %1")
                      .arg(i, 3, 10, QLatin1Char('0'))
                : QStringLiteral("Cetirizine 10 mg");
            labels.append(
                StickerLabel(100 + i, name, 35.5, QStringLiteral("VEL%1").arg(260800 + i * 37, 8, 10, QLatin1Char('0')),
                    QStringLiteral("PX26DEMO%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("2028-08-31")));
        }
        QCOMPARE(labels.first().itemName().size(), 60);
        const QByteArray bytes = buildStickerPdfBytes(labels);
        const QString file = _dir.filePath(QStringLiteral("stickers.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        const QStringList printed = layoutLines(file);
        const QString joined = printed.join(u'\n');
        for (const StickerLabel &l : labels)
            QVERIFY2(joined.contains(QStringLiteral("B:") + l.batchNumber() + QStringLiteral(" • E:08/2028")),
                qPrintable(l.batchNumber() + QStringLiteral(" not whole in:\n") + joined));

        // Each name lies inside its sticker's border: a long one ends in "…".
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        const double gap = Paged::mm(2.5);
        const double cellWidth = (a4.width() - 20 - 5 * gap) / 6;
        const double cellHeight = (a4.height() - 20 - 13 * gap) / 14;
        const QList<PdfTools::Word> words = PdfTools::words(file);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const double left = 10 + (i % 6) * (cellWidth + gap);
            const double top = 10 + (i / 6) * (cellHeight + gap);
            // The name is the sticker's first line, above the bars.
            QString nameLine;
            double right = 0;
            for (const PdfTools::Word &w : words) {
                if (w.xMin < left || w.xMin > left + cellWidth || w.yMin < top - 1 || w.yMin > top + 8)
                    continue;
                nameLine += (nameLine.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
                right = std::max(right, w.xMax);
            }
            QVERIFY2(right <= left + cellWidth - 1,
                qPrintable(QStringLiteral("%1 runs to %2 past %3").arg(nameLine).arg(right).arg(left + cellWidth)));
            if (labels[i].itemName().size() > 30) {
                QVERIFY2(nameLine.endsWith(QChar(0x2026)) && nameLine.size() > 10, qPrintable(nameLine));
                QVERIFY2(labels[i].itemName().startsWith(nameLine.chopped(1).trimmed()), qPrintable(nameLine));
            } else {
                QCOMPARE(nameLine, labels[i].itemName());
            }
        }

        QTemporaryDir dir;
        const QImage page = DesignPdf::renderPage(file, 1, 300, dir);
        const QString png = dir.filePath(QStringLiteral("stickers.png"));
        QVERIFY(page.save(png));
        QStringList codes
            = PdfTools::run(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), png })
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList wanted;
        for (const StickerLabel &l : labels)
            wanted << l.barcode();
        codes.sort();
        wanted.sort();
        QCOMPARE(codes, wanted);
    }
};

QTEST_MAIN(TestDocumentsOnPaper)
#include "test_documents_on_paper.moc"
