// An A4 tax invoice becoming a PDF, in every design, for bills of 1, 3, 10,
// 11 and 60 lines (a long shop name and licence, ten-letter batches), beside
// a floor measured in the same run: a bare QPdfWriter writing the same texts
// (each line pdftotext reads back from the invoice, at its place and size,
// in one call) in the invoice's face, and the same QR code (the same
// payload, encoder and painting), on as many A4 pages. Choosing the layout alone (what happens
// before the print dialog opens) is shown beside them. BENCH_SHORT=1 (the
// CTest run) makes each design once, at one size each, and checks its text;
// nothing here fails on a time. `bench_invoice DESIGN LINES` runs one case.

#include "bench_support.h"

#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "invoice_fonts.h"
#include "invoice_qr.h"
#include "qr_code.h"

#include "../tests/shell/test_paged_pdf_tools.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchSupport;

namespace
{

/// One line of text as a PDF reader finds it: its words, the top left of
/// its box and its height, in points.
struct PrintedLine {
    QString text;
    QPointF topLeft;
    double height = 0;
};

/// The invoice's lines, page by page, as `pdftotext -bbox-layout` reads them:
/// each run of text the invoice draws (a cell, a caption, a line of a
/// wrapped text) is a line of its own.
QList<QList<PrintedLine>> pagesOf(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString path = PdfTools::saved(pdf, dir, QStringLiteral("invoice.pdf"));
    if (path.isEmpty())
        return {};
    static const QRegularExpression boxRe(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)"));
    QList<QList<PrintedLine>> pages;
    const QString html
        = PdfTools::run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox-layout"), path, QStringLiteral("-") });
    for (const QString &l : html.split(QLatin1Char('\n'))) {
        const QString tag = l.trimmed();
        if (tag.startsWith(QLatin1String("<page "))) {
            pages.append(QList<PrintedLine>());
        } else if (tag.startsWith(QLatin1String("<line ")) && !pages.isEmpty()) {
            const auto m = boxRe.match(tag);
            if (m.hasMatch())
                pages.last().append({ QString(), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                    m.captured(4).toDouble() - m.captured(2).toDouble() });
        } else if (tag.startsWith(QLatin1String("<word ")) && !pages.isEmpty() && !pages.last().isEmpty()) {
            const auto m = boxRe.match(tag);
            QString &text = pages.last().last().text;
            if (m.hasMatch())
                text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + m.captured(5);
        }
    }
    return pages;
}

/// The floor: each line the invoice shows drawn in one call at its place and
/// size, in the invoice's face, regular and bold by turns, and the same QR
/// code on the last page, on as many A4 pages.
QByteArray bareInvoice(const QList<QList<PrintedLine>> &pages, const QByteArray &qr, double qrPoints)
{
    return PdfTools::bareA4([&](QPdfWriter &writer, QPainter &p) {
        QFont regular(Invoice::fontFamilies().first());
        QFont bold = regular;
        bold.setBold(true);
        // A reader's line box is the face's ascent and descent at the line's size.
        regular.setPointSizeF(100 * 72.0 / writer.logicalDpiY());
        const QFontMetricsF unit(regular, &writer);
        const double boxPerPoint = (unit.ascent() + unit.descent()) / 100;
        const double ascentPerPoint = unit.ascent() / 100;
        for (qsizetype page = 0; page < pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            for (qsizetype i = 0; i < pages[page].size(); ++i) {
                const PrintedLine &l = pages[page][i];
                const double size = l.height / boxPerPoint;
                QFont &f = i % 2 ? bold : regular;
                f.setPointSizeF(size * 72.0 / writer.logicalDpiY());
                p.setFont(f);
                p.drawText(l.topLeft + QPointF(0, size * ascentPerPoint), l.text);
            }
            if (page + 1 == pages.size())
                paintQr(p, QRectF(420, 600, qrPoints, qrPoints), encodeQr(qr), 0);
        }
    });
}

void line(const QByteArray &what, const QList<double> &mine, const QList<double> &floor)
{
    const Timing m = summarise(mine), f = summarise(floor);
    std::printf("  %-36s median %7.2f ms, worst %7.2f ms   floor: median %7.2f ms, worst %7.2f ms   (%.2fx)\n",
        what.constData(), m.median, m.worst, f.median, f.worst, f.median > 0 ? m.median / f.median : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const bool quick = shortRun();
    QTemporaryDir dir;
    QList<int> sizes { 1, 3, 10, 11, 60 };
    QList<int> designs { 1, 2, 3, 4, 5 };
    if (argc == 3) {
        designs = { QByteArray(argv[1]).toInt() };
        sizes = { QByteArray(argv[2]).toInt() };
    }
    std::printf("A4 invoice to PDF, beside a bare writer with the same texts and QR code (goal within 1.3x):\n");
    for (const int design : designs) {
        // The short run takes every design once and every size once.
        const QList<int> counts = quick ? QList<int> { sizes.at((design - 1) % sizes.size()) } : sizes;
        for (const int count : counts) {
            const InvoiceData bill = realisticInvoice(count);
            const auto first = Invoice::toPdf(Invoice::buildDesign(bill, design));
            if (!first)
                qFatal("design %d did not print", design);
            const QList<QList<PrintedLine>> pages = pagesOf(*first, dir);
            const QString joined = [&pages] {
                QStringList all;
                for (const QList<PrintedLine> &page : pages)
                    for (const PrintedLine &l : page)
                        all << l.text;
                return all.join(u' ');
            }();
            if (!joined.contains(bill.items.last().batchNumber) || !joined.contains(bill.invoice.invoiceNo))
                qFatal("design %d lacks its last line: %s", design, qPrintable(joined));
            const QByteArray qr = InvoiceQr::content(bill);
            if (!bareInvoice(pages, qr, 92).startsWith("%PDF"))
                qFatal("the floor wrote no PDF");
            const int rounds = quick ? 1 : count >= 60 ? 9 : 15;
            QList<double> whole, choosing, floor;
            for (int round = 0; round < rounds; ++round) {
                // Interleaved, so a busy moment of the machine weighs on both alike.
                std::optional<QByteArray> bytes;
                whole.append(elapsedMs([&] { bytes = Invoice::toPdf(Invoice::buildDesign(bill, design)); }));
                if (!bytes || bytes->size() < 1000)
                    qFatal("no invoice");
                choosing.append(elapsedMs([&] { (void)Invoice::buildDesign(bill, design); }));
                floor.append(elapsedMs([&] { (void)bareInvoice(pages, qr, 92); }));
            }
            const QByteArray what = "design " + QByteArray::number(design) + ", " + QByteArray::number(count)
                + (count == 1 ? " line, " : " lines, ") + QByteArray::number(pages.size())
                + (pages.size() == 1 ? " page" : " pages");
            line(what, whole, floor);
            line("  of which choosing the layout", choosing, floor);
        }
    }
    return 0;
}
