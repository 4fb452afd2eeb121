/*
 * Measures how long a full sheet of 84 stickers takes to become a PDF and logs it beside the time
 * for an empty A4 page from the same kind of writer. Both figures are medians of 15 runs, taken
 * after one untimed run of each. No limit is set on the times, so a slow machine can't fail the
 * test.
 */
#include "paged_document.h"
#include "stickers/sticker_sheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QtTest>

#include <algorithm>

namespace
{

// Each label gets its own name, code and batch, so no two stickers have the same content to draw.
QList<StickerLabel> fullSheet()
{
    QList<StickerLabel> out;
    for (int i = 0; i < 84; ++i)
        out.append(StickerLabel(100000 + i, QStringLiteral("Paracetamol 650 mg Tablet %1").arg(i), 30,
            QStringLiteral("P12-%1").arg(100000 + i), QStringLiteral("BT%1X").arg(i), QStringLiteral("2027-03-31")));
    return out;
}

/// The same PDF writer and A4 page with nothing on it: what any sheet costs at least.
QByteArray emptyPage()
{
    // QBuffer writes through this pointer, so bytes is declared first and outlives both the buffer
    // and the writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    PagedDocument::render(writer, PagedDocument::Setup(), [](PagedDocument &doc) { doc.advance(1); });
    return bytes;
}

// Returns the middle time, which one slow run can't shift the way it would shift a mean. At least
// one round is needed, since an empty list has no element to return.
template <typename F> double medianMs(F run, int rounds)
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 15 rounds this is index 7, with seven times on either side. An even number gives the
    // upper of the two middle ones.
    return times.at(rounds / 2);
}

} // namespace

/// Not a timed test: it reports the figure beside its floor and checks only the output.
class TestStickerSheetBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void fullSheetPdf_besideAnEmptyPage()
    {
        const QList<StickerLabel> labels = fullSheet();
        QByteArray sheet = buildStickerPdfBytes(labels); // warms fonts and the encoder
        QVERIFY(emptyPage().size() > 0);
        const double floor = medianMs([] { (void)emptyPage(); }, 15);
        // The last result is kept in sheet, so the checks and the size below apply to a timed run.
        const double figure = medianMs([&] { sheet = buildStickerPdfBytes(labels); }, 15);
        QVERIFY(sheet.startsWith("%PDF"));
        qInfo().noquote() << QStringLiteral("84-label sticker sheet PDF: %1 ms (floor, an empty A4 PDF: %2 ms), "
                                            "median of 15, %3 bytes")
                                 .arg(figure, 0, 'f', 1)
                                 .arg(floor, 0, 'f', 1)
                                 .arg(sheet.size());
    }
};

QTEST_MAIN(TestStickerSheetBenchmark)
#include "test_sticker_sheet_benchmark.moc"
