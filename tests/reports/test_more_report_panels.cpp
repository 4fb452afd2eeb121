/*
 * Drives the report panels as a user would: builds them from fixture data, clicks their buttons,
 * and compares the labels, tables, CSV files and printed PDFs with expected text. Free helpers
 * build panels and read tables back as strings; the money checks then re-add those strings as
 * integers, so a total is judged by what is printed. The test class holds one environment, with a
 * fixed clock and scripted dialogs and printer, and one shown panel at a time. init() makes that
 * environment before each test and cleanup() takes everything down in reverse order.
 */
#include "figures/insight_donut.h"
#include "views/booking_insights_panel.h"
#include "views/daily_register_panel.h"
#include "views/doctor_performance_panel.h"
#include "views/due_list_panel.h"
#include "views/insight_donut_widget.h"
#include "views/inventory_summary_panel.h"
#include "views/sales_register_panel.h"
#include "views/stock_alerts_panel.h"
#include "views/top_medicines_panel.h"

#include "../shell/test_paged_pdf_tools.h"
#include "data/business_report_provider.h"
#include "data/report_provider.h"
#include "more_reports_fixture.h"
#include "reports_registration.h"
#include "views/report_panels.h"

#include "export_buttons.h"
#include "full_width_table.h"
#include "full_width_table_model.h"
#include "test_platform.h"
#include "toast_card.h"
#include "views/figure_tile_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ReportFixture;

namespace
{

// The values index the names array in csvAndPrint_data, which also loops from dueList to
// stockAlerts, so a new report needs its name at the same position there. They are not the numbers
// that ReportPanels::factory takes.
enum Report { dueList, doctors, daily, insights, salesRegister, topMedicines, inventorySummary, stockAlerts };

/// A panel of `report` built from the fixtures, or from a period without data.
QWidget *makePanel(int report, bool empty)
{
    // Each data set is prepared whichever report is asked for. An empty one is
    // default-constructed, which stands for a period or stock with no data, and not for a failed
    // load.
    const QList<BookingModel> b = empty ? QList<BookingModel> {} : periodBookings();
    const SalesReportData s = empty ? SalesReportData {} : periodSales();
    const InventoryReportData i = empty ? InventoryReportData {} : stock();
    switch (report) {
    case dueList:
        return new DueListPanel(b, periodLabel(), QString());
    case doctors:
        return new DoctorPerformancePanel(b, periodLabel(), QString());
    case daily:
        return new DailyRegisterPanel(b, periodLabel(), QString());
    case insights:
        return new BookingInsightsPanel(b, periodLabel(), true, QString());
    case salesRegister:
        return new SalesRegisterPanel(s, periodLabel());
    case topMedicines:
        return new TopMedicinesPanel(s, periodLabel());
    case inventorySummary:
        return new InventorySummaryPanel(i);
    // Covers stockAlerts, and would also catch a value outside the enum. The segment holder is new
    // for each panel and starts at 0, so no choice carries over between panels built here.
    default:
        return new StockAlertsPanel(i, std::make_shared<int>(0));
    }
}

// The environment variable wins when it is set, so the golden files can be found when the source
// tree is not where the build recorded it. Otherwise Qt's own test data lookup is used, which
// yields an empty path if the file is not found.
QString dataFile(const QString &name)
{
    const QByteArray root = qgetenv("VELORA_SOURCE_DIR");
    if (!root.isEmpty())
        return QString::fromLocal8Bit(root) + QStringLiteral("/tests/reports/exports/") + name;
    return QFINDTESTDATA(QStringLiteral("exports/") + name);
}

// An unreadable file gives a marker with its path instead of empty bytes. A comparison against a
// missing golden file therefore fails with the path in the message, and cannot match an empty
// export by accident.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return f.readAll();
}

// Searches the whole widget tree, so labels nested in tiles or notes are included, and hidden ones
// as well. Labels without text are left out to keep failure messages short.
QStringList labelTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

// Reads one column in the order of the source model. A wrong model type or an absent cell turns
// into a marker string, so the comparison in the calling test fails with a readable reason instead
// of following a null pointer.
QStringList tableColumn(FullWidthTable *t, int column)
{
    // A cell drawn by a control (a badge, an icon) still carries its text.
    QStringList out;
    auto *m = qobject_cast<FullWidthTableModel *>(t->sourceModel());
    if (!m)
        return { QStringLiteral("<no rows model>") };
    for (int r = 0; r < m->rowCount(); ++r)
        out << (m->cell(r, column) ? m->cell(r, column)->text : QStringLiteral("<no cell>"));
    return out;
}

/// An amount or count as a report prints it ("₹1,572.50", "-₹3", "1572.50",
/// "12") in hundredths; none for any other text (a date, a share, a name).
std::optional<qint64> printedHundredths(QString text)
{
    // The rupee sign and the grouping commas go first, wherever they stand, so "-₹1,234.50"
    // becomes "-1234.50" and the sign ends up next to the digits as the pattern wants it.
    text.remove(QChar(0x20B9));
    text.remove(QLatin1Char(','));
    // The pattern is anchored and takes no decimals or exactly two. "40.0%", "03/06/2025" and
    // "0.5" are therefore not figures, while "12" and "12.00" both are.
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d{2}))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Works on integers so that later sums are exact: "1572.50" gives 1572 * 100 + 50 = 157250,
    // and "12" gives 1200. The sign is applied last and read from the text, because the whole part
    // of "-0.50" is 0 and could not carry it; the result there is -50.
    const qint64 value = m.captured(2).toLongLong() * 100 + (m.captured(3).isEmpty() ? 0 : m.captured(3).toLongLong());
    return m.captured(1).isEmpty() ? value : -value;
}

/// Every column whose footer is a figure: the footer against the sum of the
/// figures printed above it, one line per column that differs.
QStringList footerMismatches(const QString &table, const QList<QStringList> &rows, const QStringList &footer)
{
    QStringList out;
    for (int c = 0; c < footer.size(); ++c) {
        const auto total = printedHundredths(footer.at(c));
        // A footer cell that holds no figure, such as a caption or a blank, marks a column without
        // a total, so its rows are not added up.
        if (!total)
            continue;
        qint64 sum = 0;
        for (const QStringList &row : rows) {
            const auto figure = printedHundredths(row.value(c));
            // In a totalled column each row must hold a figure. value() gives an empty string for
            // a row that is too short, so that is reported here too. The cell then adds nothing to
            // the sum, which can produce a second line for the same column.
            if (!figure) {
                out << QStringLiteral("%1 column %2: \"%3\" is no figure").arg(table).arg(c).arg(row.value(c));
                continue;
            }
            sum += *figure;
        }
        if (sum != *total)
            out << QStringLiteral("%1 column %2: rows add to %3, footer reads %4")
                       .arg(table)
                       .arg(c)
                       .arg(sum)
                       .arg(footer.at(c));
    }
    return out;
}

// Gives the table as strings, row by row. A missing cell becomes an empty string, so that
// positions stay in step with the headers and the footer. With another model type the loop does
// not run and the list is empty.
QList<QStringList> shownRows(FullWidthTable *t)
{
    QList<QStringList> out;
    auto *m = qobject_cast<FullWidthTableModel *>(t->sourceModel());
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << (m->cell(r, c) ? m->cell(r, c)->text : QString());
        out << row;
    }
    return out;
}

// The footer is a view of its own with its own model, whose row 0 holds the totals. Its columns
// are numbered like those of the table, which is what lets footerMismatches pair them by index.
QStringList shownFooter(FullWidthTable *t)
{
    QStringList out;
    auto *m = qobject_cast<FullWidthTableModel *>(t->footerView()->model());
    for (int c = 0; m && c < m->columnCount(); ++c)
        out << (m->cell(0, c) ? m->cell(0, c)->text : QString());
    return out;
}

/// Bookings, sales and stock whose amounts carry the given paise.
struct OddPaise {
    QList<BookingModel> bookings;
    SalesReportData sales;
    InventoryReportData stock;
};

// Turns each amount into one booking, one sales day entry, one medicine and one stock category.
// The factors differ so that the columns carry different fractions: 0.5 gives a fee of 101.50, a
// day's revenue of 53.50, a medicine's revenue of 22.50 and a category value of 305.50.
OddPaise oddPaise(const QList<double> &amounts)
{
    OddPaise o;
    QList<B> specs;
    for (int i = 0; i < amounts.size(); ++i) {
        const double a = amounts.at(i);
        // Cycles through the first three days of June, padded to two digits: index 0 gives
        // 2025-06-01 and index 3 gives it again. With more than three amounts, several entries
        // fall on one day.
        const QString day = QStringLiteral("2025-06-%1").arg(i % 3 + 1, 2, 10, QLatin1Char('0'));
        specs.append(B { .status = "completed",
            .fee = a * 3 + 100,
            .paid = a,
            .doctorId = i % 2 + 1,
            .doctor = i % 2 ? QStringLiteral("Vikram Sen") : QStringLiteral("Asha Rao"),
            .date = day });
        o.sales.daily.append({ day, 1, a * 7 + 50, a });
        o.sales.topMedicines.append({ QStringLiteral("Medicine %1").arg(i + 1), 10 + i, a * 5 + 20 });
        o.stock.byCategory.append({ QStringLiteral("Category %1").arg(i + 1), i + 1, 10 * (i + 1), a * 11 + 300 });
    }
    o.bookings = bookings(specs);
    o.sales.summary.bills = int(amounts.size());
    // The third field, the total stock value, is a fixed 1000 and not the sum of the category
    // values. For three amounts of 0.5 the categories add to 916.50, so a category footer that
    // copied the summary would not match its rows.
    o.stock.summary = InventorySummary { int(amounts.size()), 100, 1000, 1250, 0, 0, 0 };
    return o;
}
} // namespace

class TestMoreReportPanels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> panel;

    // Finds a descendant of the shown panel by object name and type. If there is none, the name is
    // logged before null is returned, so the test output tells which child was asked for.
    template <typename T> T *child(const char *name)
    {
        T *c = panel->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qWarning("no child %s", name);
        return c;
    }

    // Takes ownership of the widget and destroys the panel shown before, so pointers to children
    // of the earlier panel must not be used after this call. It waits for the window to be
    // exposed, because the tests that follow click, type and measure. The width matters to layouts
    // that depend on it.
    void show(QWidget *w, int width = 1000)
    {
        panel.reset(w);
        panel->resize(width, 900);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

private slots:
    // The fixed time appears in the expected subtitles as "2025-06-10 14:05:09.123", milliseconds
    // included. Changing it means changing those strings too.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->clock.current = QDateTime(QDate(2025, 6, 10), QTime(14, 5, 9, 123));
    }
    // The order matters: the panel goes first, then the toasts, and the environment last. A toast
    // still on screen is deleted here so that it cannot reach into the next test.
    void cleanup()
    {
        panel.reset();
        for (ToastCard *t : ToastCard::visibleToasts())
            delete t;
        env.reset();
    }

    void csvAndPrint_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("golden");
        // Listed in the order of Report, since the enum value is the index. The stock alerts file
        // is called low_stock because makePanel opens that panel on segment 0.
        const char *names[] = { "due_list", "doctor_performance", "daily_register", "booking_insights",
            "sales_register", "top_medicines", "inventory_summary", "low_stock" };
        for (int r = dueList; r <= stockAlerts; ++r) {
            // Two rows for each report. Value 0 gives "due_list" with due_list.csv, and "due_list
            // without data" with due_list_empty.csv, so both golden files must exist for each
            // name.
            QTest::newRow(names[r]) << r << false << QString::fromLatin1(names[r]) + ".csv";
            QTest::newRow(QByteArray(QByteArray(names[r]) + " without data").constData())
                << r << true << QString::fromLatin1(names[r]) + "_empty.csv";
        }
    }
    // Exports the panel to CSV and compares the text with the golden file, then prints it and
    // looks for the same table in the PDF. The title and subtitle expected in print come from the
    // CSV just written, while the headers, rows and footer come from the panel's table().
    void csvAndPrint()
    {
        QFETCH(int, report);
        QFETCH(bool, empty);
        QFETCH(QString, golden);
        show(makePanel(report, empty));

        QTemporaryDir dir;
        const QString path = dir.filePath("report.csv");
        // The path has to be queued before the click, because the export asks the dialog for it
        // while handling the click. The file is then polled for instead of being expected at once.
        env->dialogs.setNextAnswer(path);
        QTest::mouseClick(child<QPushButton>("exportCsv"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path));
        const QByteArray written = readAll(path);
        if (written != readAll(dataFile(golden))) {
            // Left beside the run for a reviewer to compare with the golden file.
            QFile actual(QDir::temp().filePath(QStringLiteral("actual_") + golden));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(written);
        }
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(readAll(dataFile(golden))));

        // The printout holds the same table: title, subtitle, then each row's cells in order, line by line.
        QTest::mouseClick(child<QPushButton>("exportPrint"), Qt::LeftButton);
        QTRY_COMPARE(env->printer.pdfFiles.size(), 1);
        // The file must open with the three-byte UTF-8 mark and then "# ". The next line drops
        // those three bytes with mid(3), and the later mid(2) calls drop the "# " from the title
        // and subtitle lines.
        QVERIFY(written.startsWith("\xEF\xBB\xBF# "));
        const QStringList csvLines = QString::fromUtf8(written.mid(3)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(env->printer.jobNames.value(0), csvLines.at(0).mid(2));
        const QStringList printed = PdfTools::text(env->printer.pdfFiles.at(0), std::nullopt, true).split('\n');
        // Shared by all calls of expectLine and moved forward only. A printed line that matched is
        // used up, so the title, subtitle, headers, rows and footer must come in that order, with
        // other lines allowed between them.
        qsizetype at = 0;
        auto expectLine = [&](const QStringList &cells) {
            for (; at < printed.size(); ++at) {
                qsizetype from = 0;
                bool all = true;
                // The cells must stand on one printed line from left to right: each search starts
                // where the previous cell ended. Two equal cells therefore need two occurrences.
                // Empty cells are skipped, since they leave no text in the PDF.
                for (const QString &cell : cells) {
                    if (cell.isEmpty())
                        continue;
                    const qsizetype found = printed.at(at).indexOf(cell, from);
                    if (found < 0) {
                        all = false;
                        break;
                    }
                    from = found + cell.size();
                }
                if (all) {
                    ++at;
                    return true;
                }
            }
            return false;
        };
        QVERIFY2(expectLine({ csvLines.at(0).mid(2) }), "title");
        QVERIFY2(expectLine({ csvLines.at(1).mid(2) }), "subtitle");
        // Each panel class is asked for its table() through its own type, so the casts are tried
        // in turn until one fits. A new panel needs its own branch here, or the table stays empty
        // and its rows are not looked for.
        const ExportTable table = [&] {
            ExportTable t;
            if (auto *p = qobject_cast<DueListPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<DoctorPerformancePanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<DailyRegisterPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<BookingInsightsPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<SalesRegisterPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<TopMedicinesPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<InventorySummaryPanel *>(panel.get()))
                t = p->table();
            else if (auto *p = qobject_cast<StockAlertsPanel *>(panel.get()))
                t = p->table();
            return t;
        }();
        QVERIFY2(expectLine(table.headers), "headers");
        // Printed amounts are grouped with "₹" where the CSV holds plain numbers.
        for (int r = 0; r < table.rows.size(); ++r)
            QVERIFY2(expectLine(table.printedRow(r)), qPrintable(table.printedRow(r).join(" | ")));
        // Row -1 asks printedRow for the footer. It is read only if the table has one, which an
        // export need not have.
        if (table.footer)
            QVERIFY2(expectLine(table.printedRow(-1)), "footer");
    }
    /// Every table's footer is the sum of the rows as printed above it, on
    /// screen and in the export, whatever paise the amounts carry: rounded
    /// each on its own, the rows must add to what the footer says.
    void footers_equalTheSumsOfThePrintedRows_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::newRow("three halves") << QList<double> { 0.5, 0.5, 0.5 };
        // Shows why the footer cannot be rounded separately. The day revenue is 1.499 * 7 + 50 =
        // 60.493, printed as 60.49 on each of three days, which adds to 181.47. The unrounded sum
        // is 181.479 and would print as 181.48.
        QTest::newRow("just under a half") << QList<double> { 1.499, 1.499, 1.499 };
        // These sit on or near the middle between two paise. A double cannot hold 0.005 or 2.675
        // exactly, so which way they round depends on the stored value, and the rows and footer
        // must still agree.
        QTest::newRow("halves of a paisa") << QList<double> { 0.285, 0.005, 2.675, 10.004 };
        QTest::newRow("thirteen odd amounts")
            << QList<double> { 12.49, 7.51, 3.335, 99.995, 0.45, 1.55, 250.5, 3.5, 8.125, 0.994, 41.006, 17.5, 2.499 };
    }
    // Checks each panel in three forms: the table on screen, the exported cells and the printed
    // cells. Differences are collected as text and reported together at the end, so one run shows
    // all columns that fail.
    void footers_equalTheSumsOfThePrintedRows()
    {
        QFETCH(QList<double>, amounts);
        const OddPaise data = oddPaise(amounts);
        // All six panels are made before the first is shown. Each one passes to show() in turn,
        // which destroys its predecessor, so w is valid only during its own pass of the loop.
        QWidget *made[] = { new DueListPanel(data.bookings, periodLabel(), QString()),
            new DoctorPerformancePanel(data.bookings, periodLabel(), QString()),
            new DailyRegisterPanel(data.bookings, periodLabel(), QString()),
            new SalesRegisterPanel(data.sales, periodLabel()), new TopMedicinesPanel(data.sales, periodLabel()),
            new InventorySummaryPanel(data.stock) };
        QStringList mismatches;
        // Counts the footers that were really compared. Without it, a table that lost its footer
        // would be skipped by hasFooter() and the test would still pass.
        int footers = 0;
        for (QWidget *w : made) {
            show(w);
            for (FullWidthTable *t : panel->findChildren<FullWidthTable *>()) {
                if (!t->hasFooter())
                    continue;
                ++footers;
                mismatches += footerMismatches(w->objectName() + u'/' + t->objectName(), shownRows(t), shownFooter(t));
            }
            // Stays empty for the inventory panel, which has no branch below. It then has no
            // footer, so that panel is checked here by its on-screen table alone.
            ExportTable exported;
            if (auto *p = qobject_cast<DueListPanel *>(w))
                exported = p->table();
            else if (auto *p = qobject_cast<DoctorPerformancePanel *>(w))
                exported = p->table();
            else if (auto *p = qobject_cast<DailyRegisterPanel *>(w))
                exported = p->table();
            else if (auto *p = qobject_cast<SalesRegisterPanel *>(w))
                exported = p->table();
            else if (auto *p = qobject_cast<TopMedicinesPanel *>(w))
                exported = p->table();
            // The screen shows the amounts the export holds.
            for (FullWidthTable *t : panel->findChildren<FullWidthTable *>()) {
                // A panel may hold several tables. The one whose headers equal the exported
                // headers is the one the export describes, and the others have nothing to be
                // compared with.
                if (t->headers() != exported.headers)
                    continue;
                const QList<QStringList> screen = shownRows(t);
                // Compares the money columns with printedRow, since the screen shows "₹1,572.50"
                // where the raw export cell is "1572.50". Stopping at the shorter list keeps the
                // index valid for both.
                for (int r = 0; r < exported.rows.size() && r < screen.size(); ++r)
                    for (int c : exported.moneyColumns)
                        if (screen.at(r).value(c) != exported.printedRow(r).value(c))
                            mismatches << QStringLiteral("%1 row %2 column %3: screen %4, export %5")
                                              .arg(w->objectName())
                                              .arg(r)
                                              .arg(c)
                                              .arg(screen.at(r).value(c), exported.printedRow(r).value(c));
            }
            // The footer is tested against the rows twice: first with the plain numbers that go to
            // the CSV, then with the grouped rupee texts that go to print. Each form must add up
            // by its own printed figures.
            if (exported.footer) {
                ++footers;
                mismatches
                    += footerMismatches(w->objectName() + QStringLiteral(" export"), exported.rows, *exported.footer);
                QList<QStringList> printed;
                for (int r = 0; r < exported.rows.size(); ++r)
                    printed << exported.printedRow(r);
                mismatches += footerMismatches(
                    w->objectName() + QStringLiteral(" printout"), printed, exported.printedRow(-1));
            }
        }
        // Five tables on screen, five exported footers.
        QCOMPARE(footers, 10);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
    }

    /// The register of three days that add up to exactly half a rupee, as a
    /// spreadsheet reads its CSV: Python's csv module over the file, every
    /// money column summed as numbers and compared with the footer.
    void salesRegister_csvReadBackAsASpreadsheet_sumsEqualTheFooter()
    {
        SalesReportData d;
        // The days are given as 1, 3 and 2 June to show that the panel sorts them itself, newest
        // first. Each entry holds the date, the bill count, the revenue and the due. Collected is
        // revenue less due: 1,572.50 - 63.51 = 1,508.99.
        d.daily
            = { { "2025-06-01", 2, 663.16, 63.16 }, { "2025-06-03", 1, 315.53, 0 }, { "2025-06-02", 3, 593.81, 0.35 } };
        show(new SalesRegisterPanel(d, periodLabel()));
        // On screen the rows and the footer agree in paise: 663.16 + 593.81 + 315.53 = 1,572.50.
        auto *t = panel->findChild<FullWidthTable *>("registerTable");
        QCOMPARE(tableColumn(t, 0), (QStringList { "03/06/2025", "02/06/2025", "01/06/2025" }));
        QCOMPARE(tableColumn(t, 2), (QStringList { "₹315.53", "₹593.81", "₹663.16" }));
        const QAbstractItemModel *footer = t->footerView()->model();
        QCOMPARE(footer->data(footer->index(0, 2)).toString(), QStringLiteral("₹1,572.50"));
        QCOMPARE(footer->data(footer->index(0, 3)).toString(), QStringLiteral("₹1,508.99"));
        QCOMPARE(footer->data(footer->index(0, 4)).toString(), QStringLiteral("₹63.51"));
        QCOMPARE(child<QLabel>("panelSubtitle")->text(), QStringLiteral("Day-wise counter sales • Total ₹1,572.50"));

        QTemporaryDir dir;
        const QString path = dir.filePath("register.csv");
        env->dialogs.setNextAnswer(path);
        QTest::mouseClick(child<QPushButton>("exportCsv"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path));

        QProcess python;
        // Needs python3 on the path. The script gets the CSV path as its argument and answers with
        // one JSON object on standard output.
        python.start(QStringLiteral("python3"), { QFINDTESTDATA("../testsupport/spreadsheet_csv.py"), path });
        QVERIFY2(python.waitForFinished(30000), "python3 did not finish");
        QCOMPARE(python.exitCode(), 0);
        const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        // Output that is not a JSON object also parses to an empty one, so this catches it and
        // shows what the script wrote to its error stream.
        QVERIFY2(!read.isEmpty(), python.readAllStandardError().constData());
        QCOMPARE(read.value("bom").toBool(), true);
        QCOMPARE(read.value("rows").toInt(), 3);
        QVERIFY(read.value("unreadable").toArray().isEmpty());
        const QJsonObject money = read.value("money").toObject();
        // QJsonObject returns its keys sorted, so this is alphabetical order and not the order of
        // the columns in the file.
        QCOMPARE(money.keys(), (QStringList { "Collected (₹)", "Due (₹)", "Revenue (₹)" }));
        for (const QString &column : money.keys()) {
            const QJsonObject m = money.value(column).toObject();
            // Both sides are strings made by the script, so they must match digit for digit and no
            // floating-point tolerance comes in.
            QCOMPARE(m.value("sum").toString(), m.value("footer").toString());
        }
        QCOMPARE(money.value("Revenue (₹)").toObject().value("footer").toString(), QStringLiteral("1572.50"));
    }

    /// The stock value tile, the category footer and the export read one
    /// figure: the real values added and shown once, to the paisa; a value
    /// below zero (stock taken back at a loss) shows with its sign.
    void inventorySummary_tileFooterAndExportAgree_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("exported");
        // The parts add to 300000.35 + 153846.25 + 100000.25 = 553846.85. The tile and the footer
        // group the digits and carry the rupee sign, while the CSV text has neither.
        QTest::newRow("553846.85 in three") << QList<double> { 300000.35, 153846.25, 100000.25 } << "₹553,846.85"
                                            << "₹553,846.85"
                                            << "553846.85";
        QTest::newRow("350.50") << QList<double> { 350.50 } << "₹350.50"
                                << "₹350.50"
                                << "350.50";
        QTest::newRow("0.60") << QList<double> { 0.25, 0.35 } << "₹0.60"
                              << "₹0.60"
                              << "0.60";
        QTest::newRow("1000") << QList<double> { 1000 } << "₹1,000.00"
                              << "₹1,000.00"
                              << "1000.00";
        // The minus sign goes before the rupee sign on screen and directly before the digits in
        // the CSV.
        QTest::newRow("-1234.5") << QList<double> { -1234.5 } << "-₹1,234.50"
                                 << "-₹1,234.50"
                                 << "-1234.50";
    }
    void inventorySummary_tileFooterAndExportAgree()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, tile);
        QFETCH(QString, footer);
        QFETCH(QString, exported);
        InventoryReportData d;
        double total = 0;
        for (int i = 0; i < values.size(); ++i) {
            d.byCategory.append({ QStringLiteral("Category %1").arg(i + 1), 1, 10, values.at(i) });
            // The summary gets the same total as the categories add up to. The tile, the footer
            // and the export can then be held against one expected figure, whichever of the two
            // each reads.
            total += values.at(i);
        }
        d.summary = InventorySummary { int(values.size()), 10, total, 700000, 0, 0, 0 };
        show(new InventorySummaryPanel(d));
        const QList<FigureTile> tiles = child<FigureTileGrid>("inventoryTiles")->tiles();
        QCOMPARE(tiles.at(2).value, tile);
        auto *t = panel->findChild<FullWidthTable *>("categoryTable");
        const QAbstractItemModel *footerModel = t->footerView()->model();
        QCOMPARE(footerModel->data(footerModel->index(0, 3)).toString(), footer);
        const ExportTable table = qobject_cast<InventorySummaryPanel *>(panel.get())->table();
        // Row 2 of the export is the stock value line and cell 1 its amount. The raw cell is the
        // plain CSV number, and printedRow gives the same amount in the form the footer shows.
        QCOMPARE(table.rows.at(2).at(1), exported);
        QCOMPARE(table.printedRow(2).at(1), footer);
    }

    void emptyPeriod_showsEachPanelsEmptyState_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("due list") << int(
            dueList) << QStringList { "All clear — no dues in this period!", "0 pending • Total due ₹0.00" };
        QTest::newRow("doctors") << int(doctors) << QStringList { "No bookings in this period" };
        QTest::newRow("daily") << int(daily)
                               << QStringList { "No bookings in this period", "Day-wise collection • Total ₹0.00",
                                      "Collection is attributed to the booking date." };
        QTest::newRow("insights") << int(insights)
                                  << QStringList { "No bookings in this period", "Visits • 0.0/day avg • busiest: —",
                                         "0.0% patients visited 2+ times • avg 0.0 visits", "0.0%", "₹0.00",
                                         "No timed bookings in this period" };
        QTest::newRow("sales register")
            << int(salesRegister)
            << QStringList { "No sales in this period", "Day-wise counter sales • Total ₹0.00",
                   "Revenue counts completed invoices only. Due is derived from invoices in the period." };
        QTest::newRow("top medicines") << int(topMedicines)
                                       << QStringList { "No sales in this period",
                                              "Qty is in tablets (loose units). Share = % of top-10 revenue." };
        QTest::newRow("inventory summary") << int(inventorySummary) << QStringList { "Current stock position" };
        QTest::newRow("stock alerts") << int(
            stockAlerts) << QStringList { "Nothing here — all clear", "Less than 10 strips worth — reorder soon" };
    }
    void emptyPeriod_showsEachPanelsEmptyState()
    {
        QFETCH(int, report);
        QFETCH(QStringList, texts);
        show(makePanel(report, true));
        const QStringList shown = labelTexts(panel.get());
        // The texts are compared with whole label texts, so a label that merely contains the
        // expected words does not count. The failure message lists all labels found.
        for (const QString &t : texts)
            QVERIFY2(shown.contains(t), qPrintable(t + " not in " + shown.join(" | ")));
        // No table at all, except the one-line switch and tiles of the stock reports.
        QVERIFY(panel->findChildren<FullWidthTable *>().isEmpty());
        QVERIFY(!panel->findChild<InsightDonutWidget *>());
    }

    void fixtures_renderEachTable_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("subtitle");
        // In each row the number after the table name is the column to read. The column is chosen
        // so that its cells reveal the order of the rows or the way a value is written.
        QTest::newRow("due list: doctors with Dr., largest due first")
            << int(dueList) << "dueTable" << 2 << QStringList { "Dr. Vikram Sen", "Dr. Asha Rao", "Dr. Asha Rao" }
            << "3 pending • Total due ₹1,400.00";
        QTest::newRow("doctor performance: most collected first")
            << int(doctors) << "doctorTable" << 0 << QStringList { "Dr. Vikram Sen", "Dr. Asha Rao" }
            << "Who brings the bookings and the money";
        QTest::newRow("daily register: newest day first")
            << int(daily) << "dailyTable" << 0 << QStringList { "06/06/2025", "03/06/2025", "02/06/2025" }
            << "Day-wise collection • Total ₹1,500.00";
        QTest::newRow("sales register: last day first, each day's due")
            << int(salesRegister) << "registerTable" << 4 << QStringList { "₹0.00", "₹150.00", "₹140.00" }
            << "Day-wise counter sales • Total ₹4,850.00";
        // The shares are taken of the revenue of the medicines in the list, so the four add up to
        // 100%.
        QTest::newRow("top medicines: shares of the listed revenue")
            << int(topMedicines) << "medicinesTable" << 4 << QStringList { "40.0%", "30.0%", "20.0%", "10.0%" }
            << "Best sellers by revenue";
        QTest::newRow("inventory summary: categories in data order")
            << int(inventorySummary) << "categoryTable" << 0 << QStringList { "Tablets", "Syrups", "Uncategorised" }
            << "Current stock position";
        QTest::newRow("stock alerts: strips and tabs, plain below zero and without pack size")
            << int(stockAlerts) << "alertsTable" << 2 << QStringList { "2 st + 5 tab", "7", "-5" }
            << "Less than 10 strips worth — reorder soon";
    }
    void fixtures_renderEachTable()
    {
        QFETCH(int, report);
        QFETCH(QString, table);
        QFETCH(int, column);
        QFETCH(QStringList, cells);
        QFETCH(QString, subtitle);
        show(makePanel(report, false));
        auto *t = panel->findChild<FullWidthTable *>(table);
        QVERIFY(t);
        QCOMPARE(tableColumn(t, column), cells);
        QCOMPARE(child<QLabel>("panelSubtitle")->text(), subtitle);
    }

    void cappedBookings_sayWhatTheFiguresCover_onScreenAndInTheExport()
    {
        // The note is given to the panel ready-made. It must show up in a label, and in the export
        // subtitle between the period and the time of generation.
        const QString note = QStringLiteral("Money figures cover the first 6 of 812 bookings");
        show(new DoctorPerformancePanel(periodBookings(), periodLabel(), note));
        QVERIFY(labelTexts(panel.get()).contains(note));
        QCOMPARE(static_cast<DoctorPerformancePanel *>(panel.get())->table().subtitle,
            QStringLiteral("01/06/2025 → 10/06/2025 • Money figures cover the first 6 of 812 bookings • "
                           "Generated 2025-06-10 14:05:09.123"));
    }

    void salesRegister_cappedInvoices_takeTheServersDue_andSaySo()
    {
        SalesReportData d = periodSales();
        // Marks the invoice list as cut short: 250 exist, while the note below says that the
        // latest 4 are shown. fixtures_renderEachTable expects ₹140.00 in the last row for the
        // same sales data. Here it is ₹0.00, because the due per day no longer comes from the
        // partial list.
        d.invoiceCount = 250;
        d.invoicesCapped = true;
        show(new SalesRegisterPanel(d, periodLabel()));
        QCOMPARE(tableColumn(panel->findChild<FullWidthTable *>("registerTable"), 4),
            (QStringList { "₹0.00", "₹150.00", "₹0.00" }));
        QCOMPARE(child<QLabel>("registerNote")->text(),
            QStringLiteral("Revenue counts completed invoices only (server totals). Invoice list shows latest 4 "
                           "of 250 — due per day comes from server totals."));
    }

    void insights_donutDrawnFromTheChannelShares()
    {
        InsightDonutWidget donut({ 0.6, 0.3, 0.1 },
            { InsightDonutWidget::channelColor(QStringLiteral("Counter (Manual)")),
                InsightDonutWidget::channelColor(QStringLiteral("QR Scan")),
                InsightDonutWidget::channelColor(QStringLiteral("Patient App")) },
            10);
        donut.setAttribute(Qt::WA_TranslucentBackground);
        const QImage image = donut.grab().toImage();
        // Reads the pixel at an angle measured clockwise from the top of a 150-pixel box centred
        // on 75,75. At 270 degrees the sine is -1 and the cosine 0, which gives the point r to the
        // left of the centre. The point is scaled for high-density screens, and the mask drops
        // alpha so that only the colour is compared.
        auto at = [&](double degreesFromTop) {
            const double r = InsightDonut::ringSide(150) / 2;
            const double a = qDegreesToRadians(degreesFromTop);
            const QPoint p(qRound(75 + r * std::sin(a)), qRound(75 - r * std::cos(a)));
            return image.pixelColor(p * image.devicePixelRatio()).rgb() & 0xFFFFFF;
        };
        // The angles are the middles of the three arcs, far from the joins. A share of 0.6 spans 0
        // to 216 degrees with its middle at 108, 0.3 runs to 324 with its middle at 270, and 0.1
        // runs to 360 with its middle at 342.
        QCOMPARE(at(108), QColor(0x0F9D7A).rgb() & 0xFFFFFF);
        QCOMPARE(at(270), QColor(0x3BAFDA).rgb() & 0xFFFFFF);
        QCOMPARE(at(342), QColor(0xF59E0B).rgb() & 0xFFFFFF);
    }

    /// The ring's outer edge stays inside its box on all four sides: no
    /// ring pixel on the outermost rows and columns, and the ring still
    /// reaches close to each of them (it is not drawn small to hide a clip).
    void insights_ringDrawnWholeInsideItsBox()
    {
        const QColor teal(0x0F9D7A);
        InsightDonutWidget donut({ 0.25, 0.25, 0.25, 0.25 }, { teal, teal, teal, teal }, 4);
        // Leaves pixels that the ring does not touch transparent. The test below takes any alpha
        // above zero for ink, so an opaque background would make the whole box look drawn.
        donut.setAttribute(Qt::WA_TranslucentBackground);
        const QImage image = donut.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const int w = image.width(), h = image.height();
        const auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
        // Looks along one full line of the image: column `at` when vertical, otherwise row `at`. A
        // single inked pixel is enough.
        const auto edgeHasInk = [&](bool vertical, int at) {
            for (int i = 0; i < (vertical ? h : w); ++i)
                if (vertical ? inked(at, i) : inked(i, at))
                    return true;
            return false;
        };
        const qreal ratio = image.devicePixelRatio();
        // Four logical pixels, converted to image pixels: 4 at a ratio of 1 and 8 at a ratio of 2.
        const int near = qRound(4 * ratio);
        // The four entries are top, bottom, left and right. For each, the outermost line must be
        // free of ink and the line `near` pixels further in must have some, which bounds the ring
        // from both sides.
        for (const auto &[vertical, outer, inner] :
            { std::tuple { false, 0, near }, std::tuple { false, h - 1, h - 1 - near }, std::tuple { true, 0, near },
                std::tuple { true, w - 1, w - 1 - near } }) {
            QVERIFY2(!edgeHasInk(vertical, outer),
                qPrintable(QStringLiteral("ring clipped at %1 %2").arg(vertical).arg(outer)));
            QVERIFY2(edgeHasInk(vertical, inner),
                qPrintable(QStringLiteral("ring far from %1 %2").arg(vertical).arg(inner)));
        }
    }

    /// The ring and its legend in the channel palette's order, and a channel
    /// keeps its colour in a period where its rank changes.
    void insights_legendColours_followTheChannelWhateverItsRank_data()
    {
        // Each count belongs to the source at the same position in the test's sources array. The
        // two rows reverse the ranking of the same six channels, with 21 bookings in both.
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("manual first") << QList<int> { 6, 5, 4, 3, 2, 1 };
        QTest::newRow("unknown first") << QList<int> { 1, 2, 3, 4, 5, 6 };
    }
    void insights_legendColours_followTheChannelWhateverItsRank()
    {
        QFETCH(QList<int>, counts);
        const char *sources[] = { "manual", "qr", "app", "online", "walk-in", "" };
        const QHash<QString, QString> colour { { "Counter (Manual)", "#0f9d7a" }, { "QR Scan", "#3bafda" },
            { "Patient App", "#f59e0b" }, { "Online (Self)", "#10b981" }, { "Walk-in", "#ef4444" },
            { "Unknown", "#6b7280" } };
        QList<B> list;
        for (int i = 0; i < 6; ++i)
            for (int n = 0; n < counts.at(i); ++n)
                list << B { .source = sources[i] };
        show(new BookingInsightsPanel(bookings(list), periodLabel(), true, QString()));
        QVERIFY(child<InsightDonutWidget>("channelDonut"));
        // The accessible description lists the channels as entries parted by "; ", each with its
        // label before the first colon. It serves as the record of the order in which the ring is
        // drawn.
        const QStringList spoken
            = child<InsightDonutWidget>("channelDonut")->accessibleDescription().split(QStringLiteral("; "));
        QCOMPARE(spoken.size(), 6);
        for (int i = 0; i < 6; ++i) {
            // Entry i is paired with legendDot i, and the expected colour is looked up by label
            // and not by position. The check therefore holds in any order, provided that the ring
            // and the legend share it.
            const QString label = spoken.at(i).section(u':', 0, 0);
            QVERIFY2(child<QLabel>(qPrintable(QStringLiteral("legendDot%1").arg(i)))
                         ->styleSheet()
                         .contains(colour.value(label)),
                qPrintable(label));
        }
    }

    void insights_withoutSource_showTheNoteInsteadOfTheRing()
    {
        // The third argument says whether the bookings carry a source. With false the ring is not
        // created at all, even though there are bookings.
        show(new BookingInsightsPanel(periodBookings(), periodLabel(), false, QString()));
        QVERIFY(!panel->findChild<InsightDonutWidget *>());
        QCOMPARE(child<QLabel>("channelNoSourceText")->text(),
            QStringLiteral("Channel data needs the updated reports.php on the server — upload it to enable this "
                           "chart."));
        const ExportTable t = static_cast<BookingInsightsPanel *>(panel.get())->table();
        // In the export the note takes the place of the channel rows: it is row 1, and the next
        // section starts right after it in row 2.
        QCOMPARE(t.rows.at(1).at(0), child<QLabel>("channelNoSourceText")->text());
        QCOMPARE(t.rows.at(2).at(0), QStringLiteral("--- Footfall ---"));
    }

    void insights_barsFillToTheLargestCount()
    {
        // 4 Mondays, 2 Tuesdays and one Friday of June 2025.
        QList<B> list;
        for (int i = 0; i < 4; ++i)
            list << B { .date = "2025-06-02" };
        list << B { .date = "2025-06-03" } << B { .date = "2025-06-10" } << B { .date = "2025-06-06" };
        show(new BookingInsightsPanel(bookings(list), periodLabel(), true, QString()));
        // A bar's fill is its count divided by the largest count of the week: Monday 4/4, Tuesday
        // 2/4, Friday 1/4, and 0 for a day without bookings.
        QCOMPARE(child<InsightBarRow>("weekdayMon")->fill(), 1.0);
        QCOMPARE(child<InsightBarRow>("weekdayTue")->fill(), 0.5);
        QCOMPARE(child<InsightBarRow>("weekdayWed")->fill(), 0.0);
        QCOMPARE(child<InsightBarRow>("weekdayFri")->fill(), 0.25);
    }

    void stockAlerts_segmentKeptAcrossAReload_andExportedAsChosen()
    {
        // Shared between the test and the panels. The panel stores its choice in it, so the value
        // lives on when show() destroys that panel and the next one starts from it.
        auto segment = std::make_shared<int>(0);
        show(new StockAlertsPanel(stock(), segment));
        // The switch counts are the summary's, not the rows held.
        QCOMPARE(child<QPushButton>("segment0")->text(), QStringLiteral("Low (7)"));
        QCOMPARE(child<QPushButton>("segment1")->text(), QStringLiteral("Out (3)"));
        QCOMPARE(child<QPushButton>("segment2")->text(), QStringLiteral("Expiring (5)"));
        QTest::mouseClick(child<QPushButton>("segment1"), Qt::LeftButton);
        QCOMPARE(child<QLabel>("panelTitle")->text(), QStringLiteral("Out of Stock"));
        QCOMPARE(tableColumn(panel->findChild<FullWidthTable *>("alertsTable"), 0), QStringList { "Dolo 650" });

        // The section builds a new panel for a fresh answer; the choice stays.
        InventoryReportData fresh = stock();
        // One low-stock item is added to the out-of-stock list so that the new data can be told
        // from the old. The count is set separately, because the button shows the summary's 4
        // while the table has two rows.
        fresh.outOfStock.append(fresh.lowStock.first());
        fresh.summary.outCount = 4;
        show(new StockAlertsPanel(fresh, segment));
        QVERIFY(child<QPushButton>("segment1")->isChecked());
        QCOMPARE(child<QPushButton>("segment1")->text(), QStringLiteral("Out (4)"));
        QCOMPARE(tableColumn(panel->findChild<FullWidthTable *>("alertsTable"), 0),
            (QStringList { "Dolo 650", "Cetirizine 10" }));

        QTemporaryDir dir;
        env->dialogs.setNextAnswer(dir.filePath("out.csv"));
        QTest::mouseClick(child<QPushButton>("exportCsv"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(dir.filePath("out.csv")));
        // The dialog title and the suggested file name follow the chosen segment, as does the CSV
        // title further down.
        QCOMPARE(env->dialogs.asked.value(0).title, QStringLiteral("Save Out of Stock CSV"));
        QCOMPARE(env->dialogs.asked.value(0).suggestedName, QStringLiteral("out_of_stock.csv"));
        // The MRP keeps its paise (30.90, not ₹31).
        QCOMPARE(readAll(dir.filePath("out.csv")),
            QStringLiteral("\uFEFF# Out of Stock\n# Zero quantity left • As of 2025-06-10 14:05:09.123\n"
                           "Medicine,Batch,Qty,Expiry,Rate (₹)\nDolo 650,DL-650,0 st + 0 tab,30/11/2026,30.90\n"
                           "Cetirizine 10,CT-101,2 st + 5 tab,31/03/2026,18.00\n")
                .toUtf8());

        // In place, fresh figures keep the segment too.
        static_cast<StockAlertsPanel *>(panel.get())->setData(stock());
        QCOMPARE(child<QLabel>("panelTitle")->text(), QStringLiteral("Out of Stock"));
        QCOMPARE(tableColumn(panel->findChild<FullWidthTable *>("alertsTable"), 0), QStringList { "Dolo 650" });
    }

    void registration_plugsEachPanelIn_andTheStockSwitchOutlivesARebuild_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("panelName");
        // The numbers are the indexes passed to ReportPanels::factory, which differ from the
        // Report values. Index 5 is not among the rows tested here.
        QTest::newRow("1 due list") << 1 << "dueListPanel";
        QTest::newRow("2 doctor performance") << 2 << "doctorPerformancePanel";
        QTest::newRow("3 daily register") << 3 << "dailyRegisterPanel";
        QTest::newRow("4 booking insights") << 4 << "bookingInsightsPanel";
        QTest::newRow("6 sales register") << 6 << "salesRegisterPanel";
        QTest::newRow("7 top medicines") << 7 << "topMedicinesPanel";
        QTest::newRow("8 inventory summary") << 8 << "inventorySummaryPanel";
        QTest::newRow("9 stock alerts") << 9 << "stockAlertsPanel";
    }
    void registration_plugsEachPanelIn_andTheStockSwitchOutlivesARebuild()
    {
        QFETCH(int, index);
        QFETCH(QString, panelName);
        // Has to come before factory(), which looks up what was registered. It runs again for each
        // data row, in the same process.
        registerReportPanels();
        ReportProvider reports;
        BusinessReportProvider business;
        const ReportPanelInputs inputs { reports, business, QStringLiteral("01/06/2025 → 10/06/2025 • Dr. Asha Rao") };
        const ReportPanelFactory factory = ReportPanels::factory(index);
        QVERIFY(factory);
        // The parent owns the panel the factory makes and destroys it at the end of the test, so
        // these panels do not go through show() or the panel member.
        QWidget host;
        QWidget *made = factory(inputs, &host);
        QCOMPARE(made->objectName(), panelName);
        QCOMPARE(made->parentWidget(), &host);
        if (index <= 7) {
            // Period reports label their export with the figures' own period (and doctor).
            auto *buttons = made->findChild<ExportButtons *>();
            QVERIFY(buttons);
            QTemporaryDir dir;
            env->dialogs.setNextAnswer(dir.filePath("r.csv"));
            QTest::mouseClick(buttons->csvButton(), Qt::LeftButton);
            QTRY_VERIFY(QFile::exists(dir.filePath("r.csv")));
            // Picks the second line of the file, the subtitle. It must begin with the period label
            // handed in through the inputs and end with the time of generation.
            QCOMPARE(QString::fromUtf8(readAll(dir.filePath("r.csv"))).section('\n', 1, 1),
                QStringLiteral("# 01/06/2025 → 10/06/2025 • Dr. Asha Rao • Generated 2025-06-10 14:05:09.123"));
        }
        if (index == 9) {
            // The choice must outlast the panel: the first one is deleted, which also removes it
            // from host, and the next one from the same factory opens on segment 2.
            static_cast<StockAlertsPanel *>(made)->setSegment(2);
            delete made;
            auto *rebuilt = static_cast<StockAlertsPanel *>(factory(inputs, &host));
            QCOMPARE(rebuilt->segment(), 2);
            // Puts the remembered choice back to 0. It outlives the panels, so a stock alerts
            // panel made later in this process would otherwise open on segment 2.
            rebuilt->setSegment(0);
        }
    }

    void stockAlerts_switchMovesByArrowKeys()
    {
        show(new StockAlertsPanel(stock(), std::make_shared<int>(0)));
        panel->activateWindow();
        QPushButton *low = child<QPushButton>("segment0");
        low->setFocus();
        QTest::keyClick(low, Qt::Key_Right);
        QCOMPARE(child<QLabel>("panelTitle")->text(), QStringLiteral("Out of Stock"));
        // Focus can be checked only while the window is active, which some platforms do not grant
        // to a test window. The title check above does not depend on it.
        QVERIFY(child<QPushButton>("segment1")->hasFocus() || !panel->isActiveWindow());
        QTest::keyClick(child<QPushButton>("segment1"), Qt::Key_Right);
        // A further Right on the last segment neither wraps nor moves on: the segment stays 2, and
        // the one Left that follows leads back to Out of Stock.
        QTest::keyClick(child<QPushButton>("segment2"), Qt::Key_Right);
        QCOMPARE(static_cast<StockAlertsPanel *>(panel.get())->segment(), 2);
        QTest::keyClick(child<QPushButton>("segment2"), Qt::Key_Left);
        QCOMPARE(child<QLabel>("panelTitle")->text(), QStringLiteral("Out of Stock"));
    }

    void inventorySummary_tileColumnsFollowThePanelsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1000 px") << 1000 << 4;
        QTest::newRow("650 px") << 650 << 3;
        QTest::newRow("450 px") << 450 << 2;
    }
    void inventorySummary_tileColumnsFollowThePanelsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        show(makePanel(inventorySummary, false), width);
        FigureTileGrid *grid = static_cast<InventorySummaryPanel *>(panel.get())->tiles();
        // The column count follows from the grid's real width, so the test waits until the layout
        // has given it one.
        QTRY_VERIFY(grid->width() > 0);
        QCOMPARE(grid->columns(), columns);
        // The last tile keeps its value at each width, which shows that fewer columns move the
        // tiles to further rows and do not drop them.
        QCOMPARE(grid->tiles().last().value, QStringLiteral("30.2%"));
    }
};

QTEST_MAIN(TestMoreReportPanels)
#include "test_more_report_panels.moc"
