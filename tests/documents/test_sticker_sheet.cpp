/*
 * Builds real PDFs from StickerLabel lists and reads them back, taking words and their positions
 * through PdfTools and the bars through decodeCode128. Test labels carry their number in the
 * medicine name, so a drawn word can be traced to its page, row and column. Further tests pin down
 * the text of a single sticker, how a long batch gives way, which codes are refused, and what
 * printing and saving hand on. Those that print or save first create a TestEnvironment, whose
 * printer, dialogs and clock they set and then inspect.
 */
#include "stickers/sticker_sheet.h"

#include "backend_test_support.h"
#include "sticker_test_tools.h"

#include <QTest>

#include <cmath>

namespace
{

// The grid in points: 10 pt margins, 2.5 mm gaps, 6 × 14 cells on A4.
const double kGap = 2.5 * 72 / 25.4;
// Six columns leave five gaps between them: (595.28 - 20 - 35.43) / 6 is about 89.97 pt, so
// columns repeat every 97.06 pt.
const double kCellWidth = (595.2756 - 20 - 5 * kGap) / 6;
// Fourteen rows leave thirteen gaps: (841.89 - 20 - 92.13) / 14 is about 52.13 pt, so rows repeat
// every 59.21 pt.
const double kCellHeight = (841.8898 - 20 - 13 * kGap) / 14;

// Everything is derived from i, so that a label can be recognised wherever it is drawn. For i = 1
// this gives id 1001, "Med01", code "P12-1001", batch "B1" and expiry 2027-02-28. The month i % 12
// + 1 stays within 1 to 12, and day 28 exists in each of them. An empty code means the default
// one.
StickerLabel numbered(int i, const QString &code = QString())
{
    return StickerLabel(1000 + i, QStringLiteral("Med%1").arg(i, 2, 10, QLatin1Char('0')), 10,
        code.isEmpty() ? QStringLiteral("P12-%1").arg(1000 + i) : code, QStringLiteral("B%1").arg(i),
        QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
}

QList<StickerLabel> numberedLabels(int count)
{
    // Numbers start at 1, not 0, which is why the tests subtract 1 before working out a cell.
    QList<StickerLabel> out;
    for (int i = 1; i <= count; ++i)
        out.append(numbered(i));
    return out;
}

// The page counts from 1, as the expected values below do, while row and column count from 0.
struct Place {
    int page = 0, row = 0, column = 0;
    bool operator==(const Place &) const = default;
};

/// Where each "MedNN" name was drawn, by its number.
QMap<int, Place> namePlaces(const QString &pdf)
{
    // Keyed by number, so a name found twice takes one entry. A map as large as the label list
    // therefore means that each number was found.
    QMap<int, Place> out;
    for (const PdfTools::Word &w : PdfTools::words(pdf)) {
        if (!w.text.startsWith(QLatin1String("Med")))
            continue;
        // The centre of the word is used because its edges shift with the length of the text. A
        // centre at x = 150 gives (150 - 10) / 97.06 = 1.44, hence column 1.
        const double cx = (w.xMin + w.xMax) / 2;
        const double cy = (w.yMin + w.yMax) / 2;
        // The three letters of "Med" are cut off and the rest read as a number, so "Med04" becomes
        // 4. Later words of a longer name don't start with "Med" and are skipped above.
        out.insert(w.text.mid(3).toInt(),
            { w.page, static_cast<int>(std::floor((cy - 10) / (kCellHeight + kGap))),
                static_cast<int>(std::floor((cx - 10) / (kCellWidth + kGap))) });
    }
    return out;
}

} // namespace

class TestStickerSheet : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and then calls pagesAndRows once for each row. The counts sit on the
    // edges of the grid: 7 starts a second row, 84 fills the 6 × 14 cells, and 85 needs a second
    // page.
    void pagesAndRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("84") << 84 << 1;
        QTest::newRow("85") << 85 << 2;
    }
    void pagesAndRows()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        // QTemporaryDir deletes its folder when it goes out of scope, so it has to live until the
        // last read of the PDF.
        QTemporaryDir dir;
        const QString pdf = writeTemp(dir, buildStickerPdfBytes(numberedLabels(count)));
        QCOMPARE(PdfTools::pageCount(pdf), pages);
        QVERIFY(PdfTools::info(pdf).contains(QStringLiteral("Page size:       595 x 842 pts (A4)")));
        const QMap<int, Place> places = namePlaces(pdf);
        QCOMPARE(places.size(), count);
        for (int i = 1; i <= count; ++i) {
            // Labels fill a row from left to right before moving down. Label 84 has onPage 83, so
            // row 13 and column 5; label 85 starts again at row 0, column 0 of page 2.
            const int onPage = (i - 1) % 84;
            const Place p = places.value(i);
            QCOMPARE(p.page, (i - 1) / 84 + 1);
            QCOMPARE(p.row, onPage / 6);
            QCOMPARE(p.column, onPage % 6);
        }
    }

    void oneSticker_readsBackLineByLine()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const StickerLabel label(345, QStringLiteral("Dolo 650 Tablet"), 30, QStringLiteral("P12-345"),
            QStringLiteral("AB123"), QStringLiteral("2026-03-31"));
        const QString pdf = writeTemp(dir, buildStickerPdfBytes({ label }));
        // The whole text is compared, empty lines included, so an extra line or a changed order
        // fails too. The last entry is the form feed that ends the page. The expiry 2026-03-31 is
        // expected as month and year only.
        QCOMPARE(PdfTools::text(pdf).split(QLatin1Char('\n')),
            QStringList({ "Dolo 650 Tablet", "", "P12-345", QStringLiteral("B:AB123 \u2022 E:03/2026"), "", "P12-345",
                "", "\f" }));
        QCOMPARE(decodeCode128(pdf), QStringList { QStringLiteral("P12-345") });
        // No price on the sticker and no title in the file.
        QVERIFY(!PdfTools::text(pdf).contains(QStringLiteral("30")));
        // MultilineOption lets ^ match at the start of the Title line wherever it stands in the
        // output; only white space may follow the colon up to the line end.
        QVERIFY(PdfTools::info(pdf).contains(
            QRegularExpression(QStringLiteral("^Title:\\s*\n"), QRegularExpression::MultilineOption)));
    }

    void emptyBatchLine_printsTheCodeAlone()
    {
        QTemporaryDir dir;
        const QString pdf = writeTemp(dir,
            buildStickerPdfBytes({ StickerLabel(9, QStringLiteral("Crocin"), 0, QStringLiteral("P12-9"), {}, {}) }));
        QCOMPARE(
            PdfTools::text(pdf).split(QLatin1Char('\n')), QStringList({ "Crocin", "", "P12-9", "P12-9", "", "\f" }));
        const auto words = PdfTools::words(pdf);
        // The code is printed twice, and the search runs from the back to get its last occurrence,
        // the one on the bottom line.
        const auto code = std::find_if(words.rbegin(), words.rend(), [](const auto &w) { return w.text == "P12-9"; });
        QVERIFY(code != words.rend());
        // The first cell ends at 10 + 89.97 = 99.97 pt, so the code has to end beyond 95.97 pt: it
        // is set against the right edge of the cell, not the left.
        QVERIFY2(code->xMax > 10 + kCellWidth - 4, qPrintable(QString::number(code->xMax)));
    }

    void fullSheet_everyCodeScansFromA300DpiPrint()
    {
        // A full page puts the awkward labels among ordinary neighbours, in the first row and in
        // the last cell, so text or bars running into the next cell would disturb the decoding.
        QList<StickerLabel> labels = numberedLabels(84);
        // The longest codes the ids allow, a code typed by hand, and names and batches too long for the cell.
        labels[0] = numbered(1, QStringLiteral("P9999-2147483647"));
        labels[1] = numbered(2, QStringLiteral("P999999-99999999"));
        labels[2] = numbered(3, QStringLiteral("hand typed 7"));
        labels[3] = StickerLabel(4, QStringLiteral("Med04 Amoxycillin and Potassium Clavulanate 625 mg"), 0,
            QStringLiteral("P1-4"), QStringLiteral("VERYLONGBATCHNUMBER-2026-X"), QStringLiteral("2026-03-31"));
        labels[83] = numbered(84, QStringLiteral("P1-1"));
        QTemporaryDir dir;
        const QString pdf = writeTemp(dir, buildStickerPdfBytes(labels));
        QStringList expected;
        for (const StickerLabel &l : labels)
            expected << l.barcode();
        QStringList decoded = decodeCode128(pdf);
        // Both lists are sorted because the order in which the codes are found doesn't matter
        // here. Comparing lists rather than sets still catches a code that is missing or read
        // twice.
        decoded.sort();
        expected.sort();
        QCOMPARE(decoded, expected);
        const QStringList lines = PdfTools::text(pdf).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("P9999-2147483647")));
        QVERIFY(lines.contains(QStringLiteral("hand typed 7")));
    }

    void expiry_readsWholeOnEverySticker_theBatchGivesWay_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shownBatch");
        // How often the code reads on each sticker: under the bars, and once
        // more beside the batch where the two fit the bottom line together.
        QTest::addColumn<int>("codesEach");
        // The readers take a batch number of any length; the codes are the longest the ids allow.
        const QString longest = QStringLiteral("DOBS3421-REPACKED-AT-DEPOT-7-LOT-2028-08-CONTINUED-FOR-A-WHOLE-LINE");
        // An empty shownBatch stands for a batch that has to be shortened; otherwise it is the
        // exact word expected. With codesEach 2, the six stickers must show the code 12 times.
        QTest::newRow("usual batch, usual code") << "DOBS3421" << "P12-345" << "B:DOBS3421" << 2;
        // A usual batch stays whole beside the longest code: it takes the whole bottom line.
        QTest::newRow("usual batch, longest code") << "DOBS3421" << "P9999-2147483647" << "B:DOBS3421" << 1;
        QTest::newRow("usual batch, longest digits") << "DOBS3421" << "P999999-99999999" << "B:DOBS3421" << 1;
        QTest::newRow("longest batch, usual code") << longest << "P12-345" << QString() << 1;
        QTest::newRow("longest batch, longest code") << longest << "P9999-2147483647" << QString() << 1;
    }
    void expiry_readsWholeOnEverySticker_theBatchGivesWay()
    {
        QFETCH(QString, batch);
        QFETCH(QString, code);
        QFETCH(QString, shownBatch);
        QFETCH(int, codesEach);
        QList<StickerLabel> labels;
        // Six equal labels fill one row, so each column of the grid is covered. The expiry comes
        // with a time of day here, which must not show up in the print.
        for (int i = 0; i < 6; ++i)
            labels.append(StickerLabel(
                345, QStringLiteral("Dolo 650"), 30, code, batch, QStringLiteral("2028-08-31 00:00:00")));
        QTemporaryDir dir;
        const QString pdf = writeTemp(dir, buildStickerPdfBytes(labels));
        QStringList expiries;
        QStringList batches;
        for (const PdfTools::Word &w : PdfTools::words(pdf)) {
            if (w.text.startsWith(QLatin1String("E:")))
                expiries << w.text;
            if (w.text.startsWith(QLatin1String("B:")))
                batches << w.text;
        }
        QCOMPARE(expiries, QStringList(6, QStringLiteral("E:08/2028")));
        int codeWords = 0;
        for (const PdfTools::Word &w : PdfTools::words(pdf))
            codeWords += w.text == code ? 1 : 0;
        QCOMPARE(codeWords, 6 * codesEach);
        for (const QString &b : batches) {
            // A shortened batch has to end in an ellipsis, and what stands before it must be the
            // beginning of the full "B:" text. Dropping one character with chopped(1) removes just
            // that ellipsis.
            if (shownBatch.isEmpty())
                QVERIFY2(b.endsWith(QChar(0x2026)) && QString(QStringLiteral("B:") + batch).startsWith(b.chopped(1)),
                    qPrintable(b));
            else
                QCOMPARE(b, shownBatch);
        }
        // The six stickers share one code and it is expected back as a single entry, so the number
        // of stickers is checked through the words above and not here.
        QCOMPARE(decodeCode128(pdf), QStringList { code });
        QVERIFY2(PdfTools::fonts(pdf).contains(QStringLiteral("LiberationSans")), qPrintable(PdfTools::fonts(pdf)));
    }

    void unscannableLabels_areRefusedNamingTheMedicine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // This code has 17 characters, one more than the 16 of "P9999-2147483647", which the full
        // sheet test prints and scans.
        QTest::newRow("one character too many")
            << "P12345-2147483647"
            << QStringLiteral("\u201cPantocid\u201d has a code too long to print so that it scans: P12345-2147483647");
        QTest::newRow("rupee sign") << QStringLiteral("P12-\u20b9")
                                    << QStringLiteral(
                                           "\u201cPantocid\u201d has a code with characters a bar code cannot carry: "
                                           "P12-\u20b9");
        QTest::newRow("tab") << "P12\t3"
                             << QStringLiteral(
                                    "\u201cPantocid\u201d has a code with characters a bar code cannot carry: P12\t3");
        // The code is two spaces, so white space alone counts as no code at all.
        QTest::newRow("empty") << "  " << QStringLiteral("\u201cPantocid\u201d has no sticker code to print");
    }
    void unscannableLabels_areRefusedNamingTheMedicine()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestEnvironment env;
        const QList<StickerLabel> labels
            = { numbered(1), StickerLabel(5, QStringLiteral("Pantocid"), 0, code, QStringLiteral("B"), {}) };
        // The good label comes first and the bad one second, so a single bad label must stop the
        // whole sheet. The refusal is asked for directly, then expected from the build with the
        // same message, and last from printing, which has to throw at once instead of returning a
        // failed Future.
        QCOMPARE(stickerRefusal(labels.at(1)), std::optional<QString>(message));
        try {
            buildStickerPdfBytes(labels);
            QFAIL("built");
        } catch (const StickerRefused &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY_THROWS_EXCEPTION(StickerRefused, printStickers(nullptr, labels));
        QVERIFY(env.printer.jobNames.isEmpty());
    }

    void emptyList_isAnArgumentErrorForTheBytesAndNothingElse()
    {
        TestEnvironment env;
        try {
            buildStickerPdfBytes({});
            QFAIL("built");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("labels: At least one sticker is required"));
        }
        // Printing nothing is no error: the Future comes back already finished with false, so no
        // event loop has to run. The download likewise returns false without asking for a path.
        const Future<bool> printed = printStickers(nullptr, {});
        QVERIFY(printed.isFinished() && !printed.value());
        QVERIFY(!downloadStickersPdf(nullptr, {}));
        QVERIFY(env.printer.jobNames.isEmpty());
        QVERIFY(env.dialogs.asked.isEmpty());
    }

    void printStickers_saysWhetherTheSheetWentToThePrinter()
    {
        TestEnvironment env;
        // The cancellation holds for one job only: the second call goes through without resetting
        // it.
        env.printer.cancelNext = true;
        const Future<bool> cancelled = printStickers(nullptr, numberedLabels(2));
        QVERIFY(settle(cancelled) && !cancelled.isFailed());
        QVERIFY(!cancelled.value());
        QVERIFY(env.printer.pdfFiles.isEmpty());
        const Future<bool> sent = printStickers(nullptr, numberedLabels(2));
        // Known once the sheet is drawn, and listed by then.
        QVERIFY(settle(sent) && !sent.isFailed());
        QVERIFY(sent.value());
        QCOMPARE(env.printer.pdfFiles.size(), 1);
        // The cancelled job is listed by name too, so only pdfFiles tells whether a sheet was
        // really drawn.
        QCOMPARE(env.printer.jobNames, QStringList({ "Medicine Stickers", "Medicine Stickers" }));
        QStringList codes = decodeCode128(env.printer.pdfFiles.first());
        codes.sort();
        QCOMPARE(codes, QStringList({ "P12-1001", "P12-1002" }));
    }

    void download_cancelledWritesNothing_chosenPathGetsTheSheet()
    {
        TestEnvironment env;
        // The clock is fixed because the suggested file name is built from it: 31 January 2025,
        // 14:05:09 becomes 20250131_140509.
        env.clock.current = QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stickers.pdf"));
        // An answer of std::nullopt plays the user closing the dialog, which has to give false and
        // not an exception.
        env.dialogs.setNextAnswer(std::nullopt);
        QVERIFY(!downloadStickersPdf(nullptr, numberedLabels(3)));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(env.dialogs.asked.first().suggestedName, QStringLiteral("medicine_barcodes_20250131_140509.pdf"));
        QCOMPARE(env.dialogs.asked.first().extensionOrFilter, QString());
        env.dialogs.setNextAnswer(path);
        QVERIFY(downloadStickersPdf(nullptr, numberedLabels(3)));
        QCOMPARE(namePlaces(path).size(), 3);
        // The folder doesn't exist, so the file can't be opened. That must surface as an
        // exception, to keep it apart from the false of a cancelled dialog.
        env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("missing/dir/x.pdf")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, downloadStickersPdf(nullptr, numberedLabels(1)));
    }
};

QTEST_MAIN(TestStickerSheet)
#include "test_sticker_sheet.moc"
