// A counter receipt becoming a PDF, on the 80 mm and the 58 mm roll, for a
// bill of 5 and of 40 lines, beside a floor measured in the same run: a bare
// QPdfWriter on a page of the same size writing the same lines of text (as
// pdftotext reads them back from the receipt), in the same face at the
// receipt's body size, and the same QR code (the same encoder, painted the
// same way). Laying the receipt out alone (learning its height) is shown
// beside them. BENCH_SHORT=1 (the CTest run) makes each receipt once and
// checks its text; nothing here fails on a time.

#include "bench_support.h"

#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_fixture.h"
#include "invoice_layout.h"
#include "invoice_qr.h"
#include "qr_code.h"
#include "receipt/receipt_design.h"

#include "../tests/shell/test_paged_pdf_tools.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchSupport;

namespace
{

/// The receipt's lines as pdftotext reads them.
QStringList linesOf(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString path = PdfTools::saved(pdf, dir, QStringLiteral("receipt.pdf"));
    if (path.isEmpty())
        return {};
    QStringList out;
    for (const QString &l : PdfTools::text(path).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

/// The floor: the same lines one under another, regular and bold by turns,
/// and the same QR code, on a page of the receipt's size.
QByteArray bareReceipt(const QStringList &lines, const QByteArray &qr, const QSizeF &pageMm, double qrPoints)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(pageMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    p.scale(1200 / 72.0, 1200 / 72.0);
    QFont regular(Invoice::fontFamilies().first());
    regular.setPointSizeF(9 * 72.0 / writer.logicalDpiY());
    QFont bold = regular;
    bold.setBold(true);
    double y = 12;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        p.setFont(i % 2 ? bold : regular);
        p.drawText(QPointF(12, y), lines.at(i));
        y += 11;
    }
    paintQr(p, QRectF(40, y, qrPoints, qrPoints), encodeQr(qr), 0);
    p.end();
    return bytes;
}

void line(const char *what, const QList<double> &mine, const QList<double> &floor)
{
    const Timing m = summarise(mine), f = summarise(floor);
    std::printf("  %-34s median %7.2f ms, worst %7.2f ms   floor: median %7.2f ms, worst %7.2f ms   (%.2fx)\n", what,
        m.median, m.worst, f.median, f.worst, f.median > 0 ? m.median / f.median : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = shortRun() ? 1 : 15;
    QTemporaryDir dir;
    std::printf("counter receipt to PDF, beside a bare writer with the same texts and QR code (goal within 1.3x):\n");
    for (const Receipt::Roll roll : { Receipt::Roll::mm80, Receipt::Roll::mm58 }) {
        for (const int count : { 5, 40 }) {
            const InvoiceData bill = fixtureInvoiceOf(count);
            const auto first = Invoice::toPdf(Receipt::build(bill, roll));
            if (!first)
                qFatal("the receipt did not print");
            const QStringList lines = linesOf(*first, dir);
            const QString last = QStringLiteral("%1. Medicine %1 500mg Tablet").arg(count);
            if (!lines.contains(last) || !lines.contains(QStringLiteral("Get well soon!")))
                qFatal("the receipt lacks its last line: %s", qPrintable(lines.join(u'\n')));
            const QSizeF page = Receipt::pageMillimetres(Receipt::build(bill, roll));
            const double qrPoints = (roll == Receipt::Roll::mm58 ? 40 : 46) * 72 / 25.4;
            const QByteArray qr = InvoiceQr::content(bill);
            if (!bareReceipt(lines, qr, page, qrPoints).startsWith("%PDF"))
                qFatal("the floor wrote no PDF");
            QList<double> whole, layout, floor;
            for (int round = 0; round < rounds; ++round) {
                // Interleaved, so a busy moment of the machine weighs on both alike.
                std::optional<QByteArray> bytes;
                whole.append(elapsedMs([&] { bytes = Invoice::toPdf(Receipt::build(bill, roll)); }));
                if (!bytes || bytes->size() < 1000)
                    qFatal("no receipt");
                layout.append(elapsedMs([&] { (void)Receipt::build(bill, roll); }));
                floor.append(elapsedMs([&] { (void)bareReceipt(lines, qr, page, qrPoints); }));
            }
            const QByteArray what = QByteArray(roll == Receipt::Roll::mm58 ? "58 mm" : "80 mm") + ", "
                + QByteArray::number(count) + " lines";
            line(what.constData(), whole, floor);
            line("  of which laying it out", layout, floor);
        }
    }
    return 0;
}
