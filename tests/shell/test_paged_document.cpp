/*
 * Renders small documents to PDF in a temporary directory and judges them by reading the file
 * back: words with their positions, page counts, and pages turned into images at one pixel per
 * point. Each test passes a body callback that draws and records measurements by reference; these
 * are complete once render returns, so they can be compared with what the file holds. Expected
 * coordinates are therefore plain points from the page's top left corner, whatever the device
 * resolution. The raster checks need the pdftoppm program on the path.
 */
#include "paged_document.h"
#include "paged_document_table.h"
#include "test_paged_pdf_tools.h"
#include "test_platform.h"

#include <QLinearGradient>
#include <QPdfWriter>
#include <QPrinter>
#include <QTest>

namespace
{

/// Renders `body` to a PDF at `path` and gives the error, if any.
std::optional<QString> renderPdf(
    const QString &path, const PagedDocument::Setup &setup, const PagedDocument::Body &body, int resolution = 300)
{
    // The writer is local, so it is gone and the file closed before a test reads the PDF.
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    return PagedDocument::render(writer, setup, body);
}

/// Page `page` (1-based) as an image at 72 dpi, so one pixel is one point.
QImage rasterPage(const QString &pdf, int page = 1)
{
    // With -singlefile the tool adds only .png to this prefix, no page number, so a second call
    // for the same PDF overwrites the first image.
    const QString prefix = pdf + QStringLiteral(".p");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
            prefix });
    // The exit status is not looked at here: if no image was written, the returned QImage is null.
    p.waitForFinished(30000);
    return QImage(prefix + QStringLiteral(".png"));
}

// Compares each channel on its own and ignores alpha. The slack absorbs rounding and smoothing in
// the raster: with a tolerance of 8, an expected 128 accepts 120 to 136.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class TestPagedDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Made after the environment and removed before it, so the directory exists only while the
    // environment does.
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        dir.reset();
        env.reset();
    }

    void hooks_runOnEveryPage_withPageCount()
    {
        const QString pdf = dir->filePath("flow.pdf");
        PagedDocument::Setup setup;
        // The total is known only after a full layout, so counting renders the document twice and
        // every hook and body runs twice. Callbacks that collect values, like the header below,
        // see both passes.
        setup.countPages = true;
        QList<int> headerPages;
        const auto error = renderPdf(pdf, setup, [&](PagedDocument &doc) {
            doc.setPageBackground([](PagedDocument &d, const PagedDocument::PageInfo &, const QRectF &page) {
                d.drawBox(page, Paged::BoxStyle::filled(QColor(0xFFF8E1)));
            });
            // The header uses flowText, so it moves the flow position and the paragraphs start
            // beneath it.
            doc.setPageHeader([&](PagedDocument &d, const PagedDocument::PageInfo &info) {
                headerPages << info.index;
                d.flowText(QStringLiteral("Running head"), Paged::TextStyle().withSize(14).withBold());
            });
            // Reserves 20 points above the bottom margin. A4 is 841.89 points high, so with a 32
            // point margin body text must end by 789.89; the check below allows half a point more.
            doc.setPageFooter(20, [](PagedDocument &d, const PagedDocument::PageInfo &info, const QRectF &band) {
                d.drawText(band, QStringLiteral("Page %1 of %2").arg(info.index + 1).arg(info.count),
                    Paged::TextStyle().withSize(8).withAlignment(Qt::AlignRight | Qt::AlignBottom));
            });
            for (int i = 1; i <= 150; ++i)
                doc.flowText(QStringLiteral("Paragraph %1 of the flowing text.").arg(i), Paged::TextStyle());
        });
        QVERIFY(!error);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY(pages >= 3);
        for (int p = 1; p <= pages; ++p) {
            const QString text = PdfTools::text(pdf, p);
            QVERIFY(text.contains("Running head"));
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)), qPrintable(text.right(100)));
        }
        // Both passes ran the header once per page.
        QCOMPARE(headerPages.size(), 2 * pages);
        // Page indexes start at 0, so the last header run of the second pass has index pages - 1.
        QCOMPARE(headerPages.last(), pages - 1);
        const QString all = PdfTools::text(pdf);
        // An exact count shows that no paragraph was lost or drawn twice at a page break.
        QCOMPARE(all.count("Paragraph "), 150);
        // The footer band is kept free: no paragraph on the footer's line.
        for (const auto &w : PdfTools::words(pdf))
            if (w.text == "Paragraph")
                QVERIFY(w.yMax <= 841.89 - 32 - 20 + 0.5);
        // The pixel at (5, 5) lies in the margin, so the background must cover the whole sheet and
        // not just the text area; page 2 shows it is repeated.
        QVERIFY(near(rasterPage(pdf, 2).pixelColor(5, 5), QColor(0xFFF8E1)));
    }

    // The return value of ensureSpace tells whether it started a new page.
    void ensureSpace_breaksOnlyWhenNeeded()
    {
        const QString pdf = dir->filePath("space.pdf");
        QList<bool> broke;
        QList<int> pageAfter;
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            // An empty page is never left for another, however tall the block.
            broke << doc.ensureSpace(5000);
            // drawBox takes absolute coordinates, so the flow position is moved past the box
            // separately.
            doc.drawBox(QRectF(doc.left(), doc.y(), 100, 100), Paged::BoxStyle::filled(Qt::gray));
            doc.advance(100);
            // A block that exactly fills the rest of the page stays on it; one point more, as in
            // the next call, forces the break.
            broke << doc.ensureSpace(doc.remaining());
            broke << doc.ensureSpace(doc.remaining() + 1);
            pageAfter << doc.page().index;
            doc.flowText(QStringLiteral("second"), Paged::TextStyle());
        });
        QVERIFY(!error);
        // Exactly three entries also show that the body ran once, since a counting pass would have
        // added them a second time.
        QCOMPARE(broke, (QList<bool> { false, false, true }));
        QCOMPARE(pageAfter, QList<int> { 1 });
        QCOMPARE(PdfTools::pageCount(pdf), 2);
    }

    void units_arePoints_atAnyResolution_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void units_arePoints_atAnyResolution()
    {
        QFETCH(int, resolution);
        const QString pdf = dir->filePath("units.pdf");
        double measured = 0;
        const auto error = renderPdf(
            pdf, {},
            [&](PagedDocument &doc) {
                // The box spans 56.7 to 170.1 points across and 85 to 113.4 down. The probes below
                // sit about four points inside or outside these edges.
                doc.drawBox(QRectF(Paged::mm(20), Paged::mm(30), Paged::mm(40), Paged::mm(10)),
                    Paged::BoxStyle::filled(Qt::black));
                doc.drawText(
                    QRectF(100, 400, 300, 40), QStringLiteral("Rate ₹120.00"), Paged::TextStyle().withSize(20));
                // Measured in the same units as the rectangles, so the right end of the text can
                // be predicted as 100 plus this width.
                measured = doc.textWidth(QStringLiteral("Rate ₹120.00"), Paged::TextStyle().withSize(20));
            },
            resolution);
        QVERIFY(!error);
        const QImage img = rasterPage(pdf);
        // 20 mm = 56.7 pt, 30 mm = 85 pt, 40 mm = 113.4 pt wide.
        QVERIFY(near(img.pixelColor(60, 88), Qt::black));
        QVERIFY(near(img.pixelColor(166, 110), Qt::black));
        QVERIFY(near(img.pixelColor(52, 88), Qt::white));
        QVERIFY(near(img.pixelColor(174, 88), Qt::white));
        QVERIFY(near(img.pixelColor(60, 117), Qt::white));

        const auto words = PdfTools::words(pdf);
        QCOMPARE(words.size(), 2);
        // The rupee sign must survive as readable text, not merely as a drawn glyph.
        QCOMPARE(words[1].text, QString::fromUtf8("₹120.00"));
        QVERIFY(qAbs(words[0].xMin - 100) < 2);
        QVERIFY2(qAbs(words[1].xMax - (100 + measured)) < 2, qPrintable(QString::number(words[1].xMax)));
        // A plain size check: a width left in device units would be about four times too large at
        // 300 dpi.
        QVERIFY(measured > 100 && measured < 160);
        QVERIFY(PdfTools::fonts(pdf).contains("DejaVuSans"));
    }

    void text_wrapsElidesAndMeasures()
    {
        const QString pdf = dir->filePath("text.pdf");
        const QString longText = QStringLiteral("Tab. Amoxicillin and Potassium Clavulanate 625 mg strip of ten");
        double oneLine = 0, wrapped = 0, drawnHeight = 0, clippedHeight = 0;
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            const Paged::TextStyle style = Paged::TextStyle().withSize(10);
            // The height of a single line, used as the unit for the wrapped and clipped heights.
            oneLine = doc.textHeight(QStringLiteral("x"), style, 100);
            wrapped = doc.textHeight(longText, style, 100);
            drawnHeight = doc.drawText(QRectF(40, 40, 100, 500), longText, style);
            // Room for exactly two lines of a text that needs at least three, so the rest is cut
            // and the returned height is only what was drawn.
            clippedHeight = doc.drawText(QRectF(300, 40, 100, oneLine * 2), longText, style);
            Paged::TextStyle single = style;
            // Without wrapping the text must stay on one line, and at 120 points wide it has to be
            // shortened with an ellipsis.
            single.wrap = false;
            doc.drawText(QRectF(40, 400, 120, 20), longText, single);
            doc.drawText(QRectF(40, 450, 300, 60), QStringLiteral("alpha line\nbeta line"), style);
        });
        QVERIFY(!error);
        QVERIFY(wrapped >= 3 * oneLine - 0.1);
        // Measuring and drawing must agree, or a caller that reserves space by textHeight would
        // overlap what follows.
        QCOMPARE(drawnHeight, wrapped);
        QCOMPARE(clippedHeight, 2 * oneLine);
        const auto words = PdfTools::words(pdf);
        double rightmost = 0;
        int clippedWords = 0;
        for (const auto &w : words) {
            // The y limit of 300 keeps out the blocks drawn lower on the page; x then tells the
            // wrapped block at 40 from the clipped one at 300.
            if (w.xMin < 200 && w.yMin < 300)
                rightmost = std::max(rightmost, w.xMax);
            if (w.xMin >= 300 && w.yMin < 300)
                ++clippedWords;
        }
        // The block ends at 40 + 100 = 140, with one point allowed for glyph overhang.
        QVERIFY(rightmost <= 141);
        QVERIFY(clippedWords > 0 && clippedWords < longText.split(' ').size());
        const QString text = PdfTools::text(pdf);
        QVERIFY(text.contains(QString::fromUtf8("…")));
        // A line feed starts a new line at the left edge.
        PdfTools::Word first, second;
        for (const auto &w : words) {
            if (w.text == "alpha")
                first = w;
            if (w.text == "beta")
                second = w;
        }
        // The second word must lie below the first, not merely beside it; the half point allows
        // for line boxes that touch.
        QVERIFY(second.yMin > first.yMax - 0.5);
        QVERIFY2(qAbs(second.xMin - first.xMin) < 0.5,
            qPrintable(QString("%1 %2 %3 %4").arg(first.xMin).arg(second.xMin).arg(first.yMin).arg(second.yMin)));
    }

    // Lines break at blanks only: a number, a date or a code narrower than its
    // room stays whole on its line, and one wider than its room shrinks into it.
    void text_breaksBetweenWordsOnly_data()
    {
        // Widths are in points at text size 10, chosen so that the text cannot stay on one line at
        // full size.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::newRow("figures in a narrow cell") << QStringLiteral("INV-000294 17/12/2026 ₹1,41,678.24") << 60.0;
        QTest::newRow("a licence with hyphens") << QStringLiteral("D.L. No.: MH-PZ3-20B-123456") << 70.0;
        QTest::newRow("a code wider than its cell") << QStringLiteral("AC2608001034567") << 30.0;
        QTest::newRow("a name at its hyphen") << QStringLiteral("Sanjeevani-Deshpande Medical") << 50.0;
    }
    void text_breaksBetweenWordsOnly()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        const QString pdf = dir->filePath("words.pdf");
        double measured = 0, drawn = 0;
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            const Paged::TextStyle style = Paged::TextStyle().withSize(10);
            measured = doc.textHeight(text, style, width);
            drawn = doc.drawText(QRectF(40, 40, width, 400), text, style);
        });
        QVERIFY(!error);
        QCOMPARE(drawn, measured);
        QStringList seen;
        for (const auto &w : PdfTools::words(pdf)) {
            seen << w.text;
            // For the 60 point cell the limit is 40 + 60 + 0.5 = 100.5, so a long code may not
            // stick out of its room.
            QVERIFY2(w.xMax <= 40 + width + 0.5, qPrintable(QStringLiteral("%1 runs to %2").arg(w.text).arg(w.xMax)));
        }
        // Splitting at blanks gives the words expected back. A number cut in two would add an
        // entry, and an elided one would change its text.
        QCOMPARE(seen, text.split(QLatin1Char(' ')));
    }

    // A text fits its room whole exactly when each of its lines' advance
    // does: laid out as it is at that width, and shrunk or wrapped at a
    // hair less. The first check is on the laid-out lines, the later ones on
    // the advances; the two must agree, trailing blanks included.
    void text_fitsWholeExactlyAtItsAdvance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a medicine") << QStringLiteral("Tab. Dolo 650 mg strip of 15");
        QTest::newRow("one word") << QStringLiteral("Paracetamol");
        QTest::newRow("letters that kern") << QStringLiteral("AVATAR WAVE Tablet");
        QTest::newRow("two lines") << QStringLiteral("Dolo 650\nStrip of 15 tablets");
        QTest::newRow("a figure in rupees") << QStringLiteral("Total \u20B91,41,678.24");
        QTest::newRow("Devanagari") << QStringLiteral("\u092A\u0948\u0930\u093E\u0938\u093F\u091F\u093E\u092E\u094B\u0932 500");
        QTest::newRow("a blank at the end") << QStringLiteral("Paid in full ");
        QTest::newRow("a blank ending the first line") << QStringLiteral("Paid \nin full");
    }
    void text_fitsWholeExactlyAtItsAdvance()
    {
        QFETCH(QString, text);
        double wide = 0, atAdvance = 0, narrower = 0;
        const auto error = renderPdf(dir->filePath("fit.pdf"), {}, [&](PagedDocument &doc) {
            const Paged::TextStyle style = Paged::TextStyle().withSize(10);
            double advance = 0;
            // The widest line decides, so each line is measured alone: for "Dolo 650\nStrip of 15
            // tablets" the second one sets the advance.
            for (const QString &line : text.split(QLatin1Char('\n')))
                advance = std::max(advance, doc.textWidth(line, style));
            // Four times the advance leaves ample room, so this is the height of the text with
            // nothing wrapped or shrunk.
            wide = doc.textHeight(text, style, advance * 4);
            atAdvance = doc.textHeight(text, style, advance);
            narrower = doc.textHeight(text, style, advance - 0.5);
        });
        QVERIFY(!error);
        QCOMPARE(atAdvance, wide);
        // Unequal rather than greater, since the height can go either way: several words wrap and
        // grow taller, while a single word shrinks and becomes lower.
        QVERIFY2(narrower != wide, qPrintable(QStringLiteral("%1 still laid out whole").arg(narrower)));
    }

    void boxes_fillGradientOpacityAndBorders()
    {
        const QString pdf = dir->filePath("boxes.pdf");
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            // Pure red at half opacity over white paper mixes to about (255, 128, 128), the colour
            // expected at the centre of the box.
            Paged::BoxStyle half = Paged::BoxStyle::filled(QColor(Qt::red));
            half.opacity = 0.5;
            doc.drawBox(QRectF(50, 50, 100, 100), half);

            QLinearGradient g(0, 0, 1, 0);
            // In this mode the gradient runs from 0 to 1 across the box being filled. The box
            // covers 200 to 400, so the probes at 203 and 396 see nearly pure end colours.
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, QColor(Qt::blue));
            g.setColorAt(1, QColor(Qt::green));
            doc.drawBox(QRectF(200, 50, 200, 50), Paged::BoxStyle::filled(g));

            Paged::BoxStyle rounded = Paged::BoxStyle::outlined(QColor(Qt::black), 2);
            // The corner's circle is centred at (70, 220). The probe at (52, 202) is about 25
            // points from there, outside the radius of 20, and must stay white.
            rounded.radius = 20;
            rounded.fill = QColor(Qt::yellow);
            doc.drawBox(QRectF(50, 200, 100, 100), rounded);

            doc.drawBox(
                QRectF(200, 200, 200, 40), Paged::BoxStyle::outlined(QColor(Qt::black), 2, Paged::BorderStyle::Dashed));
            QImage img(10, 10, QImage::Format_RGB32);
            img.fill(QColor(Qt::magenta));
            // The square image scales to 50 by 50 and is centred in the 200 wide box, covering 125
            // to 175. That is why 150 is magenta and 60 stays white.
            doc.drawImage(QRectF(50, 400, 200, 50), img);
        });
        QVERIFY(!error);
        const QImage img = rasterPage(pdf);
        QVERIFY2(
            near(img.pixelColor(100, 100), QColor(255, 128, 128), 8), qPrintable(describe(img.pixelColor(100, 100))));
        QVERIFY(near(img.pixelColor(203, 75), QColor(Qt::blue), 20));
        QVERIFY(near(img.pixelColor(396, 75), QColor(Qt::green), 20));
        QVERIFY(near(img.pixelColor(100, 250), QColor(Qt::yellow)));
        QVERIFY(near(img.pixelColor(52, 202), Qt::white)); // outside the rounded corner
        // A dashed top edge has gaps; a solid one would be black throughout.
        int dark = 0;
        // Walks 190 pixels along the top border, keeping away from the corners. Both limits
        // matter: too few dark pixels mean no border, too many mean a solid one.
        for (int x = 205; x < 395; ++x)
            dark += img.pixelColor(x, 200).lightness() < 128 ? 1 : 0;
        QVERIFY2(dark > 40 && dark < 170, qPrintable(QString::number(dark)));
        // The square image keeps its shape, centred in the wide box.
        QVERIFY(near(img.pixelColor(150, 425), QColor(Qt::magenta)));
        QVERIFY(near(img.pixelColor(60, 425), Qt::white));
    }

    void table_repeatsHeader_neverSplitsRows()
    {
        const QString pdf = dir->filePath("table.pdf");
        int drawn = 0;
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            doc.flowText(QStringLiteral("Items"), Paged::TextStyle().withSize(16));
            // The first number of each column is a share of the width, so the name column gets
            // three quarters and the quantity one quarter.
            PagedTable t(doc, { { 3 }, { 1, Qt::AlignRight | Qt::AlignTop } });
            t.setGrid(QColor(0xE0E0E0), 0.5);
            t.setFrame(Paged::BoxStyle::outlined(Qt::black, 1));
            t.setHeaderFill(QColor(0x0F9D7A));
            t.setHeaderStyle(Paged::TextStyle().withSize(9).withBold().withColor(Qt::white));
            t.setHeader({ "Medicine", "Qty" });
            // Every tenth row gets a long name that wraps, which makes nine tall rows among 90 and
            // lets page breaks meet rows of different heights.
            for (int i = 1; i <= 90; ++i) {
                const QString name = i % 10 == 0
                    ? QStringLiteral("Row%1 with a name long enough to wrap onto a few lines in the "
                                     "first column of this table, which must stay together")
                          .arg(i)
                    : QStringLiteral("Row%1").arg(i);
                t.addRow({ name, QString::number(i) });
            }
            // Read straight after the last addRow: all 90 rows are drawn by then, with no closing
            // call.
            drawn = t.rowsDrawn();
        });
        QVERIFY(!error);
        QCOMPARE(drawn, 90);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY(pages >= 2);
        for (int p = 1; p <= pages; ++p)
            QVERIFY(PdfTools::text(pdf, p).contains("Medicine"));
        // Together with the loop above, this proves exactly one header on each page, since a
        // repeat on one page would push the total above the page count.
        QCOMPARE(PdfTools::text(pdf).count("Medicine"), pages);
        const auto words = PdfTools::words(pdf);
        QHash<QString, int> pageOf;
        for (const auto &w : words)
            if (w.text.startsWith("Row"))
                pageOf.insert(w.text, w.page);
        // The hash keeps one entry per name, so this counts distinct rows found in the file.
        QCOMPARE(pageOf.size(), 90);
        // Each long row's last word sits on the page where the row began.
        int seen = 0;
        for (int i = 0; i < words.size(); ++i) {
            if (!words[i].text.startsWith("Row") || words[i].text.mid(3).toInt() % 10 != 0)
                continue;
            // Searches forward to the nearest "together", the last word of the long name, and
            // stops there so that a later row's ending is not matched.
            for (int j = i + 1; j < words.size(); ++j)
                if (words[j].text == "together") {
                    QCOMPARE(words[j].page, words[i].page);
                    ++seen;
                    break;
                }
        }
        // Guards the page check above, which would pass without testing anything if the words were
        // not found.
        QCOMPARE(seen, 9);
    }

    void table_cellsPaintAndSpan()
    {
        const QString pdf = dir->filePath("cells.pdf");
        const auto error = renderPdf(pdf, {}, [&](PagedDocument &doc) {
            // The last two arguments are the left edge and the width: columns run from 40 to 140,
            // 140 to 240 and 240 to 340.
            PagedTable t(doc, { { 1 }, { 1 }, { 1 } }, 40.0, 300.0);
            // Without padding the painted slot fills its whole cell, so the probes can sit close
            // to the edges.
            t.setPadding(Paged::Padding::all(0));
            PagedCell swatch;
            swatch.paint
                = [](PagedDocument &d, const QRectF &slot) { d.drawBox(slot, Paged::BoxStyle::filled(Qt::blue)); };
            // A painted cell has no text to measure, so it states its height. The row starts at
            // the 32 point top margin and ends at 92, hence the probes at 88 and 96.
            swatch.paintHeight = 60;
            PagedCell wide(QStringLiteral("spanning"));
            // Covers the second and third columns, 140 to 340. The probe at 300 would miss the
            // fill if the cell kept to one column.
            wide.span = 2;
            wide.fill = QColor(Qt::green);
            t.addRow({ swatch, wide });
        });
        QVERIFY(!error);
        const QImage img = rasterPage(pdf);
        // The first column is 100 points wide; the row is as tall as the painted cell.
        QVERIFY(near(img.pixelColor(90, 60), QColor(Qt::blue)));
        QVERIFY(near(img.pixelColor(90, 88), QColor(Qt::blue)));
        QVERIFY(near(img.pixelColor(300, 88), QColor(Qt::green)));
        QVERIFY(near(img.pixelColor(300, 96), Qt::white));
        QVERIFY(near(img.pixelColor(345, 60), Qt::white));
    }

    void render_onPrinterWithOtherPaper_drawsA4FromPageCorner()
    {
        // What the print dialog hands over: a printer set to another paper,
        // with its own printable-area margins.
        const QString pdf = dir->filePath("printer.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Letter is 792 points high, so the box drawn at 800 can appear only if render really
        // switches the page to A4.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        const auto error = PagedDocument::render(printer, {}, [](PagedDocument &doc) {
            doc.flowText(QStringLiteral("Corner"), Paged::TextStyle().withSize(12));
            doc.drawBox(QRectF(0, 800, 20, 20), Paged::BoxStyle::filled(Qt::black));
        });
        QVERIFY(!error);
        QVERIFY2(PdfTools::info(pdf).contains("(A4)"), qPrintable(PdfTools::info(pdf)));
        const auto words = PdfTools::words(pdf);
        QCOMPARE(words.size(), 1);
        // The text starts at the document's own 32 point margin. Had the printer's 20 mm margin,
        // 56.7 points, been added, it would sit far to the right.
        QVERIFY2(qAbs(words[0].xMin - 32) < 1.5, qPrintable(QString::number(words[0].xMin)));
        QVERIFY(qAbs(words[0].yMin - 32) < 4);
        const QImage img = rasterPage(pdf);
        // This pixel lies inside the margin the printer was set to, so drawing must be measured
        // from the sheet's corner and not be clipped there.
        QVERIFY(near(img.pixelColor(5, 805), Qt::black));
    }

    void render_unusableDevice_givesError()
    {
        // The folder does not exist, so painting cannot begin on this writer. The error comes back
        // as a value, and the body must not run at all.
        QPdfWriter writer(QStringLiteral("/nonexistent-folder/out.pdf"));
        bool ran = false;
        const auto error = PagedDocument::render(writer, {}, [&](PagedDocument &) { ran = true; });
        QVERIFY(error.has_value());
        QVERIFY(!ran);
    }
};

// Supplies the application object before the tests start; Qt needs one for the fonts and painting
// used here.
QTEST_MAIN(TestPagedDocument)
#include "test_paged_document.moc"
