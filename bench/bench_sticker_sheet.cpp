#include "bench_support.h"
#include "built_in_fonts.h"
#include "paged_document.h"
#include "stickers/code128.h"
#include "stickers/sticker_sheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include "../tests/shell/test_paged_pdf_tools.h"

#include <algorithm>

namespace
{

QList<StickerLabel> fullSheet()
{
    QList<StickerLabel> out;
    for (int i = 0; i < 84; ++i)
        out.append(StickerLabel(100000 + i, QStringLiteral("Paracetamol 650 mg Tablet %1").arg(i), 30,
            QStringLiteral("P12-%1").arg(100000 + i), QStringLiteral("BT%1X").arg(i), QStringLiteral("2027-03-31")));
    return out;
}

/// The same PDF writer and A4 page with nothing on it (the earlier floor).
QByteArray emptyPage()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    PagedDocument::render(writer, PagedDocument::Setup(), [](PagedDocument &doc) { doc.advance(1); });
    return bytes;
}

/// The floor: the same sheet drawn the plainest way on the same writer, 84
/// cells of 6 by 14 with the same content at the sheet's sizes and places (a
/// rounded border, the name shortened to the label's width, the bars from
/// the same encoder in one filled path, the code under them, the batch line
/// and the code again), in the sheet's built-in faces, fonts made once.
QByteArray plainSheet(const QList<StickerLabel> &labels)
{
    return PdfTools::bareA4([&labels](QPdfWriter &writer, QPainter &p) {
        // The painter draws in points: a font of `size` points is `size` of its
        // units, not `size` points of the 1200 dpi writer.
        const auto sized = [&writer](const QString &family, double size, bool bold) {
            QFont f(BuiltInFonts::face(family));
            f.setPointSizeF(size * 72.0 / writer.logicalDpiY());
            f.setBold(bold);
            f.setHintingPreference(QFont::PreferNoHinting);
            return f;
        };
        const QFont name = sized(QStringLiteral("Liberation Sans"), 7.5, true);
        const QFont small = sized(QStringLiteral("Liberation Sans"), 5, false);
        const QFont smallBold = sized(QStringLiteral("Liberation Sans"), 5, true);
        QFont mono = sized(QStringLiteral("Liberation Mono"), 7.2, false);
        mono.setStyleHint(QFont::TypeWriter);
        const QFontMetricsF nameMetrics(name, &writer), smallMetrics(small, &writer),
            smallBoldMetrics(smallBold, &writer), monoMetrics(mono, &writer);
        const double nameHeight = nameMetrics.height();
        const double bottomHeight = std::max(smallMetrics.height(), smallBoldMetrics.height());
        const double total = nameHeight + 1 + 36 + 1 + bottomHeight;
        const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
        const double gap = 2.5 * 72 / 25.4;
        const double cellWidth = (page.width() - 20 - 5 * gap) / 6, cellHeight = (page.height() - 20 - 13 * gap) / 14;
        const QColor ink(33, 33, 33), grey(97, 97, 97);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const StickerLabel &label = labels.at(i);
            if (i > 0 && i % 84 == 0)
                writer.newPage();
            const QRectF cell(
                10 + (i % 6) * (cellWidth + gap), 10 + (i / 6 % 14) * (cellHeight + gap), cellWidth, cellHeight);
            p.setPen(QPen(grey, 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cell, 3, 3);
            const double left = cell.left() + 2, width = cell.width() - 4;
            double y = cell.top() + (cell.height() - total) / 2;
            // Each text at its baseline, placed by its advance: nothing laid out.
            p.setPen(ink);
            p.setFont(name);
            const QString shown = nameMetrics.elidedText(label.itemName(), Qt::ElideRight, width);
            p.drawText(
                QPointF(left + (width - nameMetrics.horizontalAdvance(shown)) / 2, y + nameMetrics.ascent()), shown);
            y += nameHeight + 1;
            const auto symbol = Code128::encode(label.barcode());
            const QRectF bars(left, y, width, 36 - 7.2);
            const double module = symbol->moduleWidth(bars.width());
            QPainterPath path;
            for (int x = 0; x < symbol->modules(); ++x)
                if (symbol->isDark(x))
                    path.addRect(QRectF(
                        bars.left() + (x + Code128::quietZoneModules) * module, bars.top(), module, bars.height()));
            p.fillPath(path, Qt::black);
            p.setFont(mono);
            p.setPen(Qt::black);
            const QString code = label.barcode();
            p.drawText(QPointF(left + (width - monoMetrics.horizontalAdvance(code)) / 2,
                           bars.bottom() + (7.2 - monoMetrics.height()) / 2 + monoMetrics.ascent()),
                code);
            y += 36 + 1;
            p.setFont(small);
            p.setPen(grey);
            p.drawText(QPointF(left, y + bottomHeight - smallMetrics.descent()), label.batchLine());
            p.setFont(smallBold);
            p.setPen(ink);
            p.drawText(QPointF(left + width - smallBoldMetrics.horizontalAdvance(code),
                           y + bottomHeight - smallBoldMetrics.descent()),
                code);
        }
    });
}

/// The words of `pdf` as pdftotext reads them, with their boxes.
QList<PdfTools::Word> wordsOf(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString path = PdfTools::saved(pdf, dir, QStringLiteral("sheet.pdf"));
    return path.isEmpty() ? QList<PdfTools::Word>() : PdfTools::words(path);
}

/// Empty when every word the floor draws is one the sheet draws, in the same
/// place to a point and at the same height, and no word is missing; else
/// the first that is not.
QString unlike(const QList<PdfTools::Word> &sheet, const QList<PdfTools::Word> &floor)
{
    if (sheet.size() != floor.size())
        return QStringLiteral("the sheet has %1 words, the floor %2").arg(sheet.size()).arg(floor.size());
    for (const PdfTools::Word &w : floor) {
        const bool found = std::any_of(sheet.begin(), sheet.end(), [&w](const PdfTools::Word &s) {
            return s.text == w.text && std::abs(s.xMin - w.xMin) < 1 && std::abs(s.yMin - w.yMin) < 1
                && std::abs((s.yMax - s.yMin) - (w.yMax - w.yMin)) < 0.2;
        });
        if (!found)
            return QStringLiteral("%1 at %2, %3 (%4 high) is not on the sheet")
                .arg(w.text)
                .arg(w.xMin)
                .arg(w.yMin)
                .arg(w.yMax - w.yMin);
    }
    return QString();
}

template <typename F> double elapsed(F run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

/// The sticker sheet's PDF beside a floor that draws the same sheet the
/// plainest way on the same writer, and beside an empty page (the earlier,
/// lenient floor). Median and worst of 15 interleaved runs.
class BenchStickerSheet : public QObject
{
    Q_OBJECT

private slots:
    void fullSheetPdf_besideItsFloor()
    {
        const QList<StickerLabel> labels = fullSheet();
        QByteArray sheet = buildStickerPdfBytes(labels); // warms fonts and the encoder
        QByteArray plain = plainSheet(labels);
        QVERIFY(emptyPage().size() > 0);
        QList<double> figure, floor, empty;
        for (int round = 0, rounds = BenchSupport::shortRun() ? 1 : 15; round < rounds; ++round) {
            figure.append(elapsed([&] { sheet = buildStickerPdfBytes(labels); }));
            floor.append(elapsed([&] { plain = plainSheet(labels); }));
            empty.append(elapsed([] { (void)emptyPage(); }));
        }
        QVERIFY(sheet.startsWith("%PDF"));
        QVERIFY(plain.startsWith("%PDF"));
        // The floor draws what the sheet draws, where and as large as it does.
        const QString different = unlike(wordsOf(sheet), wordsOf(plain));
        QVERIFY2(different.isEmpty(), qPrintable(different));
        const auto text = [](QList<double> v) -> QString {
            std::sort(v.begin(), v.end());
            return QStringLiteral("median %1 ms, worst %2 ms")
                .arg(v.at(v.size() / 2), 0, 'f', 1)
                .arg(v.last(), 0, 'f', 1);
        };
        qInfo().noquote()
            << QStringLiteral("84-label sticker sheet PDF: %1, %2 bytes").arg(text(figure)).arg(sheet.size());
        qInfo().noquote()
            << QStringLiteral("floor, the same sheet drawn plainly: %1, %2 bytes").arg(text(floor)).arg(plain.size());
        qInfo().noquote() << QStringLiteral("an empty A4 PDF: %1").arg(text(empty));
    }
};

QTEST_MAIN(BenchStickerSheet)
#include "bench_sticker_sheet.moc"
