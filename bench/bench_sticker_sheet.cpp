#include "bench_support.h"
#include "paged_document.h"
#include "stickers/code128.h"
#include "stickers/sticker_sheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTest>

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
/// cells of 6 by 14 with the same content (a rounded border, the name, the
/// bars from the same encoder in one filled path, the code under them, the
/// batch line and the code again), fonts made once, nothing measured.
QByteArray plainSheet(const QList<StickerLabel> &labels)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    p.scale(1200.0 / 72, 1200.0 / 72); // points
    QFont name(QStringLiteral("Sans"));
    name.setPointSizeF(7.5);
    name.setBold(true);
    QFont small(QStringLiteral("Sans"));
    small.setPointSizeF(5);
    QFont smallBold = small;
    smallBold.setBold(true);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(7.2);
    const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const double gap = 2.5 * 72 / 25.4;
    const double cellWidth = (page.width() - 20 - 5 * gap) / 6, cellHeight = (page.height() - 20 - 13 * gap) / 14;
    const QColor ink(33, 33, 33), grey(97, 97, 97);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const StickerLabel &label = labels.at(i);
        const QRectF cell(
            10 + (i % 6) * (cellWidth + gap), 10 + (i / 6 % 14) * (cellHeight + gap), cellWidth, cellHeight);
        p.setPen(QPen(grey, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cell, 3, 3);
        const QRectF content = cell.adjusted(2, 4, -2, -4);
        p.setPen(ink);
        p.setFont(name);
        p.drawText(QRectF(content.left(), content.top(), content.width(), 10), Qt::AlignHCenter, label.itemName());
        const auto symbol = Code128::encode(label.barcode());
        const QRectF bars(content.left(), content.top() + 11, content.width(), 28.8);
        const double module = symbol->moduleWidth(bars.width());
        QPainterPath path;
        for (int x = 0; x < symbol->modules(); ++x)
            if (symbol->isDark(x))
                path.addRect(
                    QRectF(bars.left() + (x + Code128::quietZoneModules) * module, bars.top(), module, bars.height()));
        p.fillPath(path, Qt::black);
        p.setFont(mono);
        p.setPen(Qt::black);
        p.drawText(QRectF(content.left(), bars.bottom(), content.width(), 7.2), Qt::AlignHCenter, label.barcode());
        p.setFont(small);
        p.setPen(grey);
        const QRectF bottom(content.left(), bars.bottom() + 8.2, content.width(), 7);
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignBottom, label.batchLine());
        p.setFont(smallBold);
        p.setPen(ink);
        p.drawText(bottom, Qt::AlignRight | Qt::AlignBottom, label.barcode());
    }
    p.end();
    return bytes;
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
