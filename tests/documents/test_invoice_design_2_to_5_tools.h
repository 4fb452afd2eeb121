#pragma once

#include "invoice_data.h"
#include "invoice_fixture.h"
#include "paged_document.h"
#include "sale_invoice_print.h"

#include "../shell/test_paged_pdf_tools.h"
#include "test_platform.h"
#include "test_wait.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

/// Printing a bill in one design and reading the PDF back: its text, its
/// pages as pixels and its QR code.
namespace DesignPdf {

/// Prints the bill through the print entry point in design `templateId`; the
/// recording printer's PDF, or an empty path when no job produced one.
inline QString print(TestEnvironment &env, const InvoiceData &d, int templateId)
{
    const qsizetype before = env.printer.pdfFiles.size();
    printSaleInvoice(nullptr, d.invoice, d.items, d.address, d.gstin, d.licenseNumber, d.pharmacyName,
                     d.mobileNumber, templateId);
    // Drawn after the dialog on a pooled thread, and listed once it is.
    if (!QTest::qWaitFor([&] { return env.printer.pdfFiles.size() > before; }, TestWait::acrossProcessMs))
        return QString();
    if (env.printer.pdfFiles.size() != before + 1)
        return QString();
    return env.printer.pdfFiles.last();
}

/// The document's text in the order it was drawn (so side-by-side columns
/// do not interleave) with runs of blanks folded to one and compatibility
/// forms (ligatures) unfolded.
inline QString flatText(const QString &pdf, std::optional<int> page = std::nullopt)
{
    QStringList args{QStringLiteral("-raw")};
    if (page)
        args << QStringLiteral("-f") << QString::number(*page) << QStringLiteral("-l") << QString::number(*page);
    args << pdf << QStringLiteral("-");
    return PdfTools::run(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC).simplified();
}

/// `text` without any blank: letter-spaced captions come back from the PDF
/// as one word per letter ("T A X I N V O I C E"), so texts are compared
/// with their blanks taken out on both sides.
inline QString solid(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

/// Whether `piece` occurs in `text`, blanks aside.
inline bool contains(const QString &text, const QString &piece)
{
    return solid(text).contains(solid(piece));
}

/// Empty when every piece occurs in `text` in the given order (blanks
/// aside), else what is missing.
inline QString missingInOrder(const QString &fullText, const QStringList &pieces)
{
    const QString text = solid(fullText);
    qsizetype at = 0;
    for (const QString &raw : pieces) {
        const QString piece = solid(raw);
        const qsizetype found = text.indexOf(piece, at);
        if (found < 0)
            return QStringLiteral("\"%1\" not found after position %2 in: %3").arg(raw).arg(at).arg(fullText);
        at = found + piece.size();
    }
    return QString();
}

/// The document's lines as drawn, page by page: the words that share a top
/// and a height (one font size on one line), left to right, with their
/// blanks taken out as `solid` does. A caption that wrapped is two lines here.
inline QStringList solidLines(const QString &pdf)
{
    struct Line {
        int page;
        double top;
        double height;
        QList<PdfTools::Word> words;
    };
    QList<Line> lines;
    for (const PdfTools::Word &w : PdfTools::words(pdf)) {
        const double height = w.yMax - w.yMin;
        auto same = [&](const Line &l) {
            return l.page == w.page && std::abs(l.top - w.yMin) < 1 && std::abs(l.height - height) < 1;
        };
        const auto found = std::find_if(lines.begin(), lines.end(), same);
        if (found == lines.end())
            lines.append({ w.page, w.yMin, height, { w } });
        else
            found->words.append(w);
    }
    std::stable_sort(lines.begin(), lines.end(),
        [](const Line &a, const Line &b) { return a.page != b.page ? a.page < b.page : a.top < b.top; });
    QStringList out;
    for (Line &l : lines) {
        std::stable_sort(l.words.begin(), l.words.end(),
            [](const PdfTools::Word &a, const PdfTools::Word &b) { return a.xMin < b.xMin; });
        QString text;
        for (const PdfTools::Word &w : l.words)
            text += w.text;
        out << solid(text.normalized(QString::NormalizationForm_KC));
    }
    return out;
}

/// Empty when each caption stands whole on one line of the document (blanks
/// aside), else the captions that do not and the lines there are.
inline QString notOnOneLine(const QString &pdf, const QStringList &captions)
{
    const QStringList lines = solidLines(pdf);
    QStringList broken;
    for (const QString &caption : captions) {
        const QString wanted = solid(caption);
        if (std::none_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(wanted); }))
            broken << caption;
    }
    if (broken.isEmpty())
        return QString();
    return QStringLiteral("not on one line: \"%1\"; the lines: %2")
        .arg(broken.join(QStringLiteral("\", \"")), lines.join(QStringLiteral(" / ")));
}

/// Page `page` (1-based) rendered at `dpi`.
inline QImage renderPage(const QString &pdf, int page, int dpi, QTemporaryDir &dir)
{
    const QString prefix = dir.filePath(QStringLiteral("render%1").arg(page));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

/// The pixel at a point of the page given in PDF points.
inline QColor pixelAt(const QImage &page, double xPoints, double yPoints, int dpi)
{
    const int x = int(xPoints * dpi / 72.0);
    const int y = int(yPoints * dpi / 72.0);
    if (!page.valid(x, y))
        return QColor();
    return page.pixelColor(x, y);
}

/// True when `a` is within `tolerance` of `b` in every channel.
inline bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return a.isValid() && std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

/// Every page at 300 dpi, decoded by zbarimg; the raw text of the codes found.
inline QByteArray decodeQr(const QString &pdf, QTemporaryDir &dir)
{
    const QString prefix = dir.filePath(QStringLiteral("qr"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return "<pdftoppm failed>";
    QStringList files;
    for (const QString &png : QDir(dir.path()).entryList({QStringLiteral("qr*.png")}))
        files << dir.filePath(png);
    if (files.isEmpty())
        return "<no page image>";
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + files);
    if (!zbar.waitForFinished(60000))
        return "<zbarimg hung>";
    QByteArray out = zbar.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

/// The fixture bill with `count` numbered lines "Medicine001" … whose
/// amounts are 1001.00, 1002.00 … so each row can be found on its page.
inline InvoiceData manyLines(int count)
{
    InvoiceData d = fixtureInvoice();
    d.items.clear();
    for (int i = 1; i <= count; ++i) {
        SaleInvoiceItem it;
        it.itemName = QStringLiteral("Medicine%1").arg(i, 3, 10, QLatin1Char('0'));
        it.batchNumber = QStringLiteral("B%1").arg(i);
        it.expiryDate = QStringLiteral("2027-01-31");
        it.qtyTabs = 10;
        it.mrp = 1.5;
        it.lineTotal = 1000 + i;
        d.items.append(it);
    }
    return d;
}

} // namespace DesignPdf
