/*
 * Drives report printing end to end: a table goes through printReport to the printer set in
 * Platform, and the PDF is read back with PdfTools to check page heads, row order, alignment,
 * wrapping and paper. The test printer notes the job name at once but lists a file when its
 * drawing has ended, so tests wait for pdfFiles before they open a PDF. Two small printers replace
 * it for a dead device and for another paper. The export buttons are tested over the same path,
 * and toasts are watched for errors or for silence.
 */
#include "export_buttons.h"
#include "platform.h"
#include "print_report.h"
#include "test_paged_pdf_tools.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

QStringList toastMessages()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out << t->message();
    return out;
}

// Builds a table whose cells follow from the row number: row 12 is INV-012, Customer12, 12 % 7 + 1
// = 6 items and ₹120. The id's width of 3 is a minimum, so row 2500 is INV-2500. Tests find rows
// by these ids and depend on the pattern.
ExportTable bigReport(int rows, bool footer = true)
{
    ExportTable t;
    t.title = QStringLiteral("Sales History");
    t.subtitle = QString::fromUtf8("01/12/2026 – 16/12/2026 · %1 bills").arg(rows);
    t.headers = { "Invoice", "Customer", "Items", "Amount" };
    for (int i = 1; i <= rows; ++i)
        t.rows.append({ QStringLiteral("INV-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Customer%1").arg(i),
            QString::number(i % 7 + 1), QString::fromUtf8("₹%1").arg(i * 10) });
    // The footer is fixed text, not a sum of the rows. ₹72,600 agrees with 120 rows, 10 × 120 ×
    // 121 / 2, but with no other count.
    if (footer)
        t.footer = QStringList { "Total", "", "999", QString::fromUtf8("₹72,600") };
    return t;
}

/// A print dialog whose device cannot be drawn on (a printer that went away).
class BrokenPrinter final : public DocumentPrinter
{
protected:
    std::optional<Job> open(QWidget *, const QString &, const QSizeF &) override
    {
        // The folder does not exist, so the writer cannot open its file and the drawing cannot
        // begin. The job's callback is left empty.
        return Job { std::make_shared<QPdfWriter>(QStringLiteral("/nonexistent-folder/x.pdf")), {} };
    }
};

/// A print dialog in which the user picked US Letter, landscape.
class LetterPrinter final : public DocumentPrinter
{
public:
    explicit LetterPrinter(QString path)
        : _path(std::move(path))
    {
    }
    bool drawn = false;

protected:
    std::optional<Job> open(QWidget *, const QString &, const QSizeF &) override
    {
        auto writer = std::make_shared<QPdfWriter>(_path);
        writer->setPageSize(QPageSize(QPageSize::Letter));
        writer->setPageOrientation(QPageLayout::Landscape);
        writer->setResolution(600);
        // The callback holds a raw this, so the printer has to outlive the job it opened.
        return Job { std::move(writer), [this] { drawn = true; } };
    }

private:
    QString _path;
};

} // namespace

class TestPrintReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> view;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        view = std::make_unique<QWidget>();
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        // deleteLater postpones each deletion until events run, so no toast is destroyed while the
        // loop is still walking the list.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->deleteLater();
        view.reset();
        env.reset();
    }

    void print_120Rows_headsEveryPage_footerOnce()
    {
        printReport(view.get(), bigReport(120));
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        QCOMPARE(env->printer.jobNames, QStringList { "Sales History" });
        QCOMPARE(env->printer.pdfFiles.size(), 1);
        const QString pdf = env->printer.pdfFiles[0];

        const QString info = PdfTools::info(pdf);
        // A4 is 595.28 x 841.89 points; the pattern accepts 841 or 842, with or without decimals,
        // so rounding in the tool's output does not matter.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
            qPrintable(info));
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY2(pages >= 3, qPrintable(info));

        int footerPages = 0;
        for (int p = 1; p <= pages; ++p) {
            const QString text = PdfTools::text(pdf, p);
            QVERIFY2(text.contains("Sales History"), qPrintable(QString("page %1").arg(p)));
            QVERIFY2(text.contains(QString::fromUtf8("01/12/2026 – 16/12/2026 · 120 bills")),
                qPrintable(QString("page %1: %2").arg(p).arg(text.left(200))));
            for (const char *heading : { "Invoice", "Customer", "Items", "Amount" })
                QVERIFY2(text.contains(heading), qPrintable(QString("page %1 lacks %2").arg(p).arg(heading)));
            // None of the headings here contains Total, so the word marks the footer. On a page
            // before the last the comparison fails at once; the count after the loop catches a
            // footer that is missing altogether.
            if (text.contains("Total")) {
                ++footerPages;
                QCOMPARE(p, pages);
            }
        }
        QCOMPARE(footerPages, 1);

        // Every row once, in order, and the footer after the last one.
        const QString all = PdfTools::text(pdf);
        int at = 0;
        for (int i = 1; i <= 120; ++i) {
            const QString id = QStringLiteral("INV-%1").arg(i, 3, 10, QLatin1Char('0'));
            // The search starts at the previous hit, so an id printed out of order is not found.
            // The count then catches a row printed twice, say at a page break.
            const int found = all.indexOf(id, at);
            QVERIFY2(found >= 0, qPrintable(id));
            QCOMPARE(all.count(id), 1);
            at = found;
        }
        QVERIFY(all.indexOf("Total") > at);
        QVERIFY(all.contains(QString::fromUtf8("₹72,600")));
        QVERIFY2(PdfTools::fonts(pdf).contains("NotoSans"), qPrintable(PdfTools::fonts(pdf)));
        QVERIFY(toastMessages().isEmpty());
    }

    void letterhead_headsEveryPage_aboveTheTitleAndPeriod_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("head");
        QTest::newRow("name and address") << "Shanti Medical Hall" << "12 MG Road, Pune"
                                          << QStringList { "Shanti Medical Hall", "12 MG Road, Pune", "Sales History" };
        QTest::newRow("name only") << "Shanti Medical Hall" << ""
                                   << QStringList { "Shanti Medical Hall", "Sales History" };
        QTest::newRow("no session") << "" << "" << QStringList { "Sales History" };
    }
    void letterhead_headsEveryPage_aboveTheTitleAndPeriod()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QStringList, head);
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        {
            // The inner scope destroys the writer before the PDF tools open the file. The result
            // of renderReport must test false, which is how it reports success.
            QPdfWriter writer(path);
            QVERIFY(!renderReport(writer, bigReport(120), ReportLetterhead { name, address }));
        }
        const int pages = PdfTools::pageCount(path);
        QVERIFY(pages >= 3);
        for (int p = 1; p <= pages; ++p) {
            QStringList lines;
            for (const QString &line : PdfTools::text(path, p).split('\n')) {
                if (!line.trimmed().isEmpty())
                    lines.append(line.trimmed());
            }
            QCOMPARE(lines.mid(0, head.size()), head);
            // The period follows directly on the title. value() yields an empty string on a page
            // with too few lines, so the check fails instead of reading past the end.
            QVERIFY(lines.value(head.size()).startsWith(QString::fromUtf8("01/12/2026 – 16/12/2026")));
        }
    }

    // Measures alignment from word positions in points: equal xMin within 0.5 means flush left,
    // equal xMax flush right. Words are sorted by their text, and the footer's ₹72,600 is kept out
    // so that 12 amounts match 12 rows.
    void print_alignsFirstColumnLeft_othersRight()
    {
        printReport(view.get(), bigReport(12));
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        const auto words = PdfTools::words(env->printer.pdfFiles.value(0));
        QList<PdfTools::Word> ids, amounts, headings;
        for (const auto &w : words) {
            if (w.text.startsWith("INV-"))
                ids << w;
            else if (w.text.startsWith(QString::fromUtf8("₹")) && w.text != QString::fromUtf8("₹72,600"))
                amounts << w;
            else if (w.text == "Invoice" || w.text == "Amount")
                headings << w;
        }
        QCOMPARE(ids.size(), 12);
        QCOMPARE(amounts.size(), 12);
        for (const auto &w : ids)
            QVERIFY(qAbs(w.xMin - ids[0].xMin) < 0.5);
        // ₹10 and ₹120 differ in width, yet end at the same right edge, and so does the heading.
        for (const auto &w : amounts)
            QVERIFY2(
                qAbs(w.xMax - amounts[0].xMax) < 0.5, qPrintable(QString("%1 %2").arg(w.xMax).arg(amounts[0].xMax)));
        // Row 1 shows ₹10 and row 12 shows ₹120, so their left edges must differ; without this,
        // amounts of equal width could pass as right-aligned.
        QVERIFY(qAbs(amounts[0].xMin - amounts[11].xMin) > 1);
        QCOMPARE(headings.size(), 2);
        const auto amountHeading = headings[0].text == "Amount" ? headings[0] : headings[1];
        const auto invoiceHeading = headings[0].text == "Invoice" ? headings[0] : headings[1];
        QVERIFY(qAbs(amountHeading.xMax - amounts[0].xMax) < 0.5);
        // The first heading is centred over its column, so it starts right of the cells' left edge.
        QVERIFY(invoiceHeading.xMin > ids[0].xMin + 2);
        // The page keeps its 32 point margins.
        QVERIFY(ids[0].xMin >= 32 && ids[0].xMin < 45);
        // 595.28 is the width of A4, so the right edge must lie above 550.28 and at most at
        // 563.28, which leaves up to 13 points for padding inside the margin.
        QVERIFY(amounts[0].xMax <= 595.28 - 32 && amounts[0].xMax > 595.28 - 45);
    }

    void print_withoutRowsOrFooter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("pages");
        // Even an empty table must print one page with title and headings. The footer depends on
        // its own flag, not on whether there are rows.
        QTest::newRow("no rows") << 0 << false << 1;
        QTest::newRow("no rows, footer") << 0 << true << 1;
        QTest::newRow("one row") << 1 << false << 1;
    }
    void print_withoutRowsOrFooter()
    {
        QFETCH(int, rows);
        QFETCH(bool, footer);
        QFETCH(int, pages);
        printReport(view.get(), bigReport(rows, footer));
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        const QString pdf = env->printer.pdfFiles.value(0);
        QCOMPARE(PdfTools::pageCount(pdf), pages);
        const QString text = PdfTools::text(pdf);
        QVERIFY(text.contains("Sales History"));
        QVERIFY(text.contains("Invoice"));
        QCOMPARE(text.contains("Total"), footer);
        QCOMPARE(text.contains("INV-001"), rows > 0);
    }

    void print_longCellsWrap_rowsNeverSplit()
    {
        ExportTable t = bigReport(40, true);
        // Lengthens every third name, i = 0, 3 … 39, which makes the 14 rows counted at the end.
        // The name ends in the zero-based index while invoice ids count from 1, so number 39
        // belongs to INV-040.
        for (int i = 0; i < t.rows.size(); i += 3)
            t.rows[i][1]
                = QStringLiteral("Very long customer name that needs several lines in its narrow column number %1")
                      .arg(i);
        printReport(view.get(), t);
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        const auto words = PdfTools::words(env->printer.pdfFiles.value(0));
        // Each wrapped name stays on the page of its row.
        QHash<QString, int> pageOfRow;
        for (const auto &w : words)
            if (w.text.startsWith("INV-"))
                pageOfRow.insert(w.text.mid(4), w.page);
        int checked = 0;
        for (int i = 0; i < words.size(); ++i) {
            if (words[i].text != "number" || i + 1 >= words.size())
                continue;
            const int row = words[i + 1].text.toInt() + 1;
            // The word before the index stands at the end of the wrapped name, so its page tells
            // where the cell's last lines went. A row split over two pages would put it one page
            // after its id.
            QCOMPARE(words[i].page, pageOfRow.value(QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0'))));
            ++checked;
        }
        QCOMPARE(checked, 14);
    }

    // A dozen columns on portrait A4, as the bill history prints: every figure,
    // date and number stays whole on its line (pdftotext reads it as one word).
    void print_manyColumns_keepsFiguresWhole()
    {
        ExportTable t;
        t.title = QStringLiteral("Sales History");
        t.subtitle = QStringLiteral("All dates");
        t.headers = {"Invoice", "Date", "Customer", "Phone", "Payment", "Status", "Items",
                     "Subtotal", "Discount", "GST", "Total", "Paid", "Due"};
        const QStringList row{"INV-2026-0142", "01/12/2026", "Meena \"Ma\" Rao", "9812345678", "Credit",
                              "Completed", "3", "12000.50", "10.00", "50.03", "12050.03", "500.00", "11550.03"};
        t.rows = {row, {"INV-2026-0143", "02/12/2026", "Walk-in", "", "UPI", "Cancelled", "1", "50.00", "0.00",
                        "2.50", "52.50", "52.50", "0.00"}};
        t.footer = QStringList{"TOTAL (excl. cancelled)", "", "", "", "", "", "3", "12000.50", "10.00", "50.03",
                               "12050.03", "500.00", "11550.03"};
        printReport(view.get(), t);
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        QStringList seen;
        for (const auto &w : PdfTools::words(env->printer.pdfFiles.value(0)))
            seen << w.text;
        for (const QString &cell : row) {
            // Splitting at spaces lets a name wrap between words but not within one. A broken cell
            // such as 12000.50 would reach the word list in two pieces and not be found.
            for (const QString &word : cell.split(QLatin1Char(' ')))
                QVERIFY2(seen.contains(word), qPrintable(word + QStringLiteral(" broken in: ") + seen.join(' ')));
        }
    }

    // The bill history of a busy month: lakhs, thousands of items, a dozen
    // columns and more. No number, date or amount breaks inside its cell, and
    // a table that cannot keep them whole across portrait A4 prints landscape.
    void print_wideTableOfLargeFigures_keepsEachWholeOnOneLine()
    {
        ExportTable t;
        t.title = QStringLiteral("Sales History");
        t.subtitle = QStringLiteral("01/12/2026 – 17/12/2026");
        t.headers = { "Invoice", "Date", "Customer", "Phone", "Payment", "Status", "Items", "Subtotal", "Discount",
            "GST", "Total", "Paid", "Due" };
        for (int i = 0; i < 30; ++i)
            t.rows.append({ QStringLiteral("INV-00%1").arg(294 + i), QStringLiteral("17/12/2026"),
                QStringLiteral("Sanjeevani Kulkarni-Deshpande"), QStringLiteral("9822012345"), QStringLiteral("UPI"),
                QStringLiteral("Completed"), QStringLiteral("1%1").arg(i, 2, 10, QLatin1Char('0')),
                QString::fromUtf8("₹1,26,49%1.53").arg(i % 10), QString::fromUtf8("₹1,250.00"),
                QString::fromUtf8("₹15,178.%1").arg(10 + i), QString::fromUtf8("₹1,41,678.%1").arg(10 + i),
                QString::fromUtf8("₹1,41,678.%1").arg(10 + i), QString::fromUtf8("₹0.00") });
        t.footer = QStringList { "TOTAL", "", "", "", "", "", "704", QString::fromUtf8("₹37,94,870.24"),
            QString::fromUtf8("₹37,500.00"), QString::fromUtf8("₹4,55,350.56"), QString::fromUtf8("₹42,50,220.80"),
            QString::fromUtf8("₹41,78,220.80"), QString::fromUtf8("₹72,000.00") };
        printReport(view.get(), t);
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        const QString pdf = env->printer.pdfFiles.value(0);
        QVERIFY2(PdfTools::info(pdf).contains(QLatin1String("(A4)")), qPrintable(PdfTools::info(pdf)));
        QStringList lines;
        for (const QString &l : PdfTools::text(pdf, std::nullopt, true).split(QLatin1Char('\n')))
            lines << l;
        QStringList whole;
        // Gathers the cells of the rows and of the footer, so the totals, whose amounts are longer
        // than those of the rows, are held to the same rule.
        for (const QStringList &row : std::as_const(t.rows))
            whole << row;
        whole << *t.footer;
        whole.removeAll(QString());
        QStringList broken;
        // A word passes if one line of text holds it in full. Failures are collected instead of
        // stopping at the first, so the message names them together.
        for (const QString &cell : std::as_const(whole))
            for (const QString &word : cell.split(QLatin1Char(' ')))
                if (std::none_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(word); }))
                    broken << word;
        broken.removeDuplicates();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u' ') + QStringLiteral(" broken in:\n") + lines.join(u'\n')));
    }

    void print_otherPaperChosen_stillA4()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("letter.pdf");
        LetterPrinter letter(path);
        Platform::setDocumentPrinter(&letter);
        printReport(view.get(), bigReport(5));
        // Waiting here also keeps letter alive until its callback has run.
        QTRY_VERIFY(letter.drawn);
        // Puts env's printer back before letter leaves scope, because Platform was given the
        // address of a local object.
        Platform::setDocumentPrinter(&env->printer);
        const QString info = PdfTools::info(path);
        QVERIFY2(info.contains("(A4)") && !info.contains("landscape"), qPrintable(info));
        QVERIFY(PdfTools::text(path).contains("INV-005"));
    }

    void print_brokenDevice_showsError()
    {
        BrokenPrinter broken;
        Platform::setDocumentPrinter(&broken);
        // Qt Test fails the test if no debug message with this start arrives, so the log line is
        // checked as well as the toast.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^printReport failed:"));
        printReport(view.get(), bigReport(3));
        QTRY_COMPARE(toastMessages(), QStringList { "Failed to print report" });
        Platform::setDocumentPrinter(&env->printer);
    }

    void print_longReport_drawsOffTheWindowThread_windowKeepsAnswering()
    {
        // Dozens of pages: seconds of drawing that once held the window from the print dialog on.
        const ExportTable report = bigReport(2500);
        int ticks = 0;
        int ticksWhenDrawn = -1;
        // With an interval of 0 the timer fires whenever the event loop comes round, so the ticks
        // show how often the window thread got back to its events.
        QTimer beat;
        beat.setInterval(0);
        connect(&beat, &QTimer::timeout, [&] {
            ++ticks;
            if (ticksWhenDrawn < 0 && !env->printer.pdfFiles.isEmpty())
                ticksWhenDrawn = ticks;
        });
        beat.start();
        printReport(view.get(), report);
        // Back from the dialog before a page is drawn: nothing is listed until the drawing ends.
        QVERIFY(env->printer.pdfFiles.isEmpty());
        QTRY_VERIFY(ticksWhenDrawn > 0);
        beat.stop();
        QVERIFY(env->printer.drawnOnWindowThread.isEmpty());
        // A drawing that blocked the loop could be over by the first tick, so at least two are
        // asked for.
        QVERIFY2(ticksWhenDrawn > 1, qPrintable(QString::number(ticksWhenDrawn)));
        const QString pdf = env->printer.pdfFiles.value(0);
        QVERIFY2(PdfTools::pageCount(pdf) >= 40, qPrintable(PdfTools::info(pdf)));
        const QStringList lines = PdfTools::text(pdf).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("INV-001")));
        QVERIFY(lines.contains(QStringLiteral("INV-2500")));
    }

    void print_viewGoneWhileDrawing_drawsOnQuietly()
    {
        printReport(view.get(), bigReport(600));
        // The parent goes while the job is under way. The drawing must not depend on it: the last
        // row still has to reach the PDF, and no toast may appear.
        view.reset();
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        QVERIFY(PdfTools::text(env->printer.pdfFiles.value(0)).contains(QLatin1String("INV-600")));
        QVERIFY(toastMessages().isEmpty());
    }

    void print_cancelled_isSilent()
    {
        env->printer.cancelNext = true;
        printReport(view.get(), bigReport(3));
        // The name is noted although the dialog is cancelled, which shows that the printer was
        // asked.
        QCOMPARE(env->printer.jobNames, QStringList { "Sales History" });
        QVERIFY(env->printer.pdfFiles.isEmpty());
        // An absence cannot be polled for, so a short wait gives a late toast time to appear.
        QTest::qWait(30);
        QVERIFY(toastMessages().isEmpty());
    }

    void exportButtons_buildTableAtEachPress()
    {
        int built = 0;
        // The builder sizes each table by its own call count, so title and number of rows tell
        // which press made it. The buttons live on the stack and leave their parent before cleanup
        // deletes the view.
        ExportButtons buttons(
            [&built] {
                ++built;
                ExportTable t = bigReport(built);
                t.title = QStringLiteral("Top Medicines %1").arg(built);
                return t;
            },
            view.get());
        buttons.show();
        QCOMPARE(built, 0);
        auto *print = buttons.findChild<QPushButton *>("exportPrint");
        auto *csv = buttons.findChild<QPushButton *>("exportCsv");
        QVERIFY(print && csv);
        QCOMPARE(print->text(), QStringLiteral("Print"));
        QCOMPARE(csv->text(), QStringLiteral("CSV"));
        QCOMPARE(print->property("variant").toString(), QStringLiteral("outlined"));
        QVERIFY(print->isEnabled() && csv->isEnabled());
        QVERIFY(print->geometry().right() < csv->geometry().left());

        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(built, 1);
        QCOMPARE(env->printer.jobNames, QStringList { "Top Medicines 1" });
        // Drawn in the background; the next one is read back by its place in the list.
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        // nullopt cancels the save dialog. The table is built all the same, since the dialog's
        // title and file name come from it: Top Medicines 2 becomes top_medicines_2.csv.
        env->dialogs.setNextAnswer(std::nullopt);
        QTest::mouseClick(csv, Qt::LeftButton);
        QCOMPARE(built, 2);
        QCOMPARE(env->dialogs.asked.value(0).title, QStringLiteral("Save Top Medicines 2 CSV"));
        QCOMPARE(env->dialogs.asked.value(0).suggestedName, QStringLiteral("top_medicines_2.csv"));
        QTest::mouseClick(print, Qt::LeftButton);
        // The job name is there as soon as the click returns, while the file has to be waited for.
        QCOMPARE(env->printer.jobNames.value(1), QStringLiteral("Top Medicines 3"));
        QTRY_COMPARE(env->printer.pdfFiles.size(), 2);
        QCOMPARE(PdfTools::text(env->printer.pdfFiles.value(1)).count("INV-"), 3);
    }
};

QTEST_MAIN(TestPrintReport)
#include "test_print_report.moc"
