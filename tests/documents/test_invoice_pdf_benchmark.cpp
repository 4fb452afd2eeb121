#include "invoice_data.h"
#include "invoice_design.h"
#include "invoice_layout.h"

#include "invoice_fixture.h"
#include "test_invoice_design_2_to_5_tools.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

/// How long a bill takes to become a PDF, beside a floor measured in the same
/// run: a bare QPdfWriter writing the same texts, in the same two faces, on
/// as many pages. Benchmarks report; they do not fail on time.
namespace
{

/// The texts the PDF holds, line by line and page by page, as poppler reads them.
QList<QStringList> pageLines(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString path = PdfTools::saved(pdf, dir, QStringLiteral("bill.pdf"));
    if (path.isEmpty())
        return {};
    QList<QStringList> pages;
    for (const QString &page :
        PdfTools::run(QStringLiteral("pdftotext"), { QStringLiteral("-raw"), path, QStringLiteral("-") })
            .split(QChar::FormFeed)) {
        QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

/// The floor: the same lines drawn one under another in the regular and the
/// bold face by turns, on a writer set up as the invoices' is.
QByteArray barePdf(const QList<QStringList> &pages)
{
    return PdfTools::bareA4([&pages](QPdfWriter &writer, QPainter &p) {
        QFont regular(Invoice::fontFamilies().first());
        regular.setPointSizeF(10 * 72.0 / writer.logicalDpiY());
        QFont bold = regular;
        bold.setBold(true);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            double y = 30;
            for (qsizetype i = 0; i < pages[page].size(); ++i) {
                p.setFont(i % 2 ? bold : regular);
                p.drawText(QPointF(30, y), pages[page][i]);
                y += 12;
            }
        }
    });
}

double medianMs(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns.isEmpty() ? 0 : ns[ns.size() / 2] / 1e6;
}

} // namespace

class TestInvoicePdfBenchmark final : public QObject
{
    Q_OBJECT

private slots:
    void benchmark_billToPdfBesideABareWriter_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("runs");
        for (int design = 1; design <= 5; ++design) {
            const QByteArray n = QByteArray::number(design);
            QTest::newRow(QByteArray("design " + n + ", 1 line").constData()) << design << 1 << 15;
            QTest::newRow(QByteArray("design " + n + ", 100 lines").constData()) << design << 100 << 5;
        }
    }
    void benchmark_billToPdfBesideABareWriter()
    {
        QFETCH(int, design);
        QFETCH(int, lines);
        QFETCH(int, runs);
        const InvoiceData d = fixtureInvoiceOf(lines);
        const auto first = Invoice::toPdf(Invoice::buildDesign(d, design));
        QVERIFY(first);
        QTemporaryDir dir;
        const QList<QStringList> pages = pageLines(*first, dir);
        QVERIFY(!pages.isEmpty());
        const QString lastLine = QStringLiteral("Medicine %1 500mg Tablet").arg(lines);
        QVERIFY2(std::any_of(pages.begin(), pages.end(),
                     [&lastLine](const QStringList &page) { return page.join(u' ').contains(lastLine); }),
            "the last line is in the PDF");
        QVERIFY(!barePdf(pages).isEmpty());

        QList<qint64> invoice, floor;
        QElapsedTimer t;
        for (int run = 0; run < runs; ++run) {
            // Interleaved, so a busy moment of the machine weighs on both alike.
            t.start();
            const auto bytes = Invoice::toPdf(Invoice::buildDesign(d, design));
            invoice << t.nsecsElapsed();
            QVERIFY(bytes && !bytes->isEmpty());
            t.start();
            const QByteArray bare = barePdf(pages);
            floor << t.nsecsElapsed();
            QVERIFY(!bare.isEmpty());
        }
        const double figure = medianMs(invoice);
        const double bare = medianMs(floor);
        qInfo().noquote() << QStringLiteral(
            "design %1, %2 line(s), %3 page(s): %4 ms; bare writer, same texts: %5 ms (%6x)")
                                 .arg(design)
                                 .arg(lines)
                                 .arg(pages.size())
                                 .arg(figure, 0, 'f', 2)
                                 .arg(bare, 0, 'f', 2)
                                 .arg(figure / bare, 0, 'f', 2);
    }
};

QTEST_MAIN(TestInvoicePdfBenchmark)
#include "test_invoice_pdf_benchmark.moc"
