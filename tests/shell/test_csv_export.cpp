/*
 * Checks the CSV export from single cells up to the saved file. The lower tests compare
 * Csv::escapeCell, Csv::tableText and csvSavePath with fixed results; the upper ones run exportCsv
 * with a prepared answer to the save dialog and look at the toast and the file. The last ones test
 * writeFile alone, including a write that fails midway. Each test has its own environment, folder
 * and view, and the dialog's answer must be set before exportCsv is called.
 */
#include "csv_text.h"
#include "export_csv.h"
#include "export_table.h"
#include "test_platform.h"
#include "toast_card.h"
#include "write_file.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace
{

// VELORA_SOURCE_DIR wins if it is set; otherwise Qt searches for the file from the test's own
// location.
QString dataFile(const QString &name)
{
    const QByteArray root = qgetenv("VELORA_SOURCE_DIR");
    if (!root.isEmpty())
        return QString::fromLocal8Bit(root) + QStringLiteral("/tests/shell/data/") + name;
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

// A file that can't be opened gives "<missing>", so a comparison does not take it for an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

QStringList toastMessages()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out << t->message();
    return out;
}

// The cells are chosen to need care: commas, quotes, both kinds of line break, leading =, @, - and
// +, blanks at the edges and an empty cell. No column is marked as money, so the rupee cells are
// plain text here; "₹1,234" needs quotes for its comma. Any change must also be made in the golden
// file sales_history.csv.
ExportTable salesHistory()
{
    ExportTable t;
    t.title = QStringLiteral("Sales History");
    t.subtitle = QString::fromUtf8("01/12/2026 – 16/12/2026 · 4 bills");
    t.headers = { "Invoice", "Date", "Customer", "Mobile", "Amount", "Note" };
    t.rows = {
        { "INV-1", "05/12/2026", "Ravi, Kumar", "+91 98765 43210", QString::fromUtf8("₹1,234"), "He said \"ok\"" },
        { "INV-2", "06/12/2026", "=HYPERLINK(\"x\")", "9876543210", QString::fromUtf8("-₹100"), "line1\nline2" },
        { "INV-3", "07/12/2026", "@cmd", "-x", QString::fromUtf8("₹0"), "a\rb" },
        { "INV-4", "", " padded ", "+", "-12.5", "\"" },
    };
    t.footer = QStringList { "Total", "", "", "", QString::fromUtf8("₹1,134"), "" };
    return t;
}

/// Lowers the largest file this process may write, and ignores the signal
/// that going past it raises, so that writes fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Ignored before the limit is lowered, because the signal's default action ends the
        // process. With it ignored, a write past the limit returns an error instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = _saved;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor may
        // raise the soft limit again without special rights.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so at no moment is it low while the old signal handler is in
        // force.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved {};
    void (*_oldHandler)(int) = nullptr;
};

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> view;
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        dir = std::make_unique<QTemporaryDir>();
        view = std::make_unique<QWidget>();
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        // toastMessages sees all visible toasts of the process, so one left over would be counted
        // in the next test. Deletion waits for the event loop, so no card disappears while the
        // list is being walked.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->deleteLater();
        view.reset();
        dir.reset();
        env.reset();
    }

    // Each row is a cell and its form in the file. Quotes are added for a comma, a quote or a line
    // break; an apostrophe goes in front of text that a spreadsheet could run as a formula. Blanks
    // are kept, and plain signed amounts and phone numbers stay as they are.
    void escapeCell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Paracetamol 500"
                               << "Paracetamol 500";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks kept") << "  x  "
                                     << "  x  ";
        QTest::newRow("comma") << "1,234"
                               << "\"1,234\"";
        // The quote is doubled and the result wrapped in two more, which makes four.
        QTest::newRow("one quote") << "\""
                                   << "\"\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("rupee amount") << QString::fromUtf8("₹1,200") << QString::fromUtf8("\"₹1,200\"");
        QTest::newRow("negative amount") << QString::fromUtf8("-₹100") << QString::fromUtf8("-₹100");
        QTest::newRow("negative number") << "-12.50"
                                         << "-12.50";
        QTest::newRow("percentage") << "+5%"
                                    << "+5%";
        QTest::newRow("mobile with +91") << "+91 98765 43210"
                                         << "+91 98765 43210";
        QTest::newRow("lone dash") << "-"
                                   << "-";
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        // The guard goes on first and the quotes around it, so the apostrophe ends up inside: once
        // the quotes are read away, the cell still begins with it.
        QTest::newRow("formula with comma") << "=SUM(A1,A2)"
                                            << "\"'=SUM(A1,A2)\"";
        QTest::newRow("at sign") << "@SUM(A1)"
                                 << "'@SUM(A1)";
        QTest::newRow("plus formula") << "+A1*2"
                                      << "'+A1*2";
        QTest::newRow("minus formula") << "-2+3+cmd|' /C calc'!A0"
                                       << "'-2+3+cmd|' /C calc'!A0";
        // Digits, signs and points alone pass as a number, but the letter in -1e3 makes it count
        // as a possible formula.
        QTest::newRow("exponent is not a plain number") << "-1e3"
                                                        << "'-1e3";
        QTest::newRow("leading tab") << "\tx"
                                     << "'\tx";
        QTest::newRow("leading carriage return") << "\rx"
                                                 << "\"'\rx\"";
        // The invisible direction marks are dropped before the first character is judged. If they
        // were judged first, the = would hide behind U+202E and go unguarded.
        QTest::newRow("override before a formula") << QStringLiteral("\u202E=1+1\u2066") << "'=1+1";
        QTest::newRow("marked name") << QStringLiteral("\u202ER\u0007ahul Das\u2066") << "Rahul Das";
        QTest::newRow("equals later is harmless") << "a=b"
                                                  << "a=b";
        // A report's section title is text to a spreadsheet, not a formula.
        QTest::newRow("title between dashes") << "--- Channel share ---"
                                              << "--- Channel share ---";
        QTest::newRow("note between dashes") << QString::fromUtf8("— none —") << QString::fromUtf8("— none —");
        QTest::newRow("minus a reference") << "-A1"
                                           << "'-A1";
        // A minus before a letter is guarded, while the lone dash and "-₹100" above are not: the
        // sign alone doesn't decide, what follows it does.
        QTest::newRow("minus a name") << "-x"
                                      << "'-x";
        QTest::newRow("minus arithmetic") << "-2+3"
                                          << "'-2+3";
        QTest::newRow("plus a call") << "+cmd|' /C calc'"
                                     << "'+cmd|' /C calc'";
    }
    void escapeCell()
    {
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        QCOMPARE(Csv::escapeCell(cell), expected);
    }

    // The file is a UTF-8 byte-order mark, the title and subtitle as "# " lines, the headers, the
    // rows and then the footer if there is one. Each line ends in a line feed, including the last,
    // and no empty line stands in for missing rows or a missing footer.
    void tableText_shapes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("withFooter");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no rows, no footer") << "Dues" << QList<QStringList> {} << false
                                            << QByteArray("\xEF\xBB\xBF"
                                                          "# Dues\n# sub\nA,B\n");
        QTest::newRow("ends with the last row") << "Dues" << QList<QStringList> { { "1", "2" } } << false
                                                << QByteArray("\xEF\xBB\xBF"
                                                              "# Dues\n# sub\nA,B\n1,2\n");
        QTest::newRow("footer last") << "Dues" << QList<QStringList> { { "1", "2" } } << true
                                     << QByteArray("\xEF\xBB\xBF"
                                                   "# Dues\n# sub\nA,B\n1,2\nT,3\n");
        QTest::newRow("title with comma unquoted") << "Dues, Doctors" << QList<QStringList> {} << false
                                                   << QByteArray("\xEF\xBB\xBF"
                                                                 "# Dues, Doctors\n# sub\nA,B\n");
        // The "# " in front means that the line does not start with the equals sign, so the title
        // needs no guard.
        QTest::newRow("title with formula sign untouched") << "=Dues" << QList<QStringList> {} << false
                                                           << QByteArray("\xEF\xBB\xBF"
                                                                         "# =Dues\n# sub\nA,B\n");
    }
    void tableText_shapes()
    {
        QFETCH(QString, title);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, withFooter);
        QFETCH(QByteArray, expected);
        ExportTable t;
        t.title = title;
        t.subtitle = "sub";
        t.headers = { "A", "B" };
        t.rows = rows;
        if (withFooter)
            t.footer = QStringList { "T", "3" };
        QCOMPARE(Csv::tableText(t), expected);
    }

    // The CSV keeps bare numbers that a spreadsheet can add up and names the unit in the header;
    // the printed table puts the sign and the grouping in each cell instead. So 1572.50 stays as
    // it is in the file and is printed as ₹1,572.50.
    void moneyCells_plainInTheCsv_groupedWhenPrinted()
    {
        ExportTable t;
        t.title = "Register";
        t.subtitle = "sub";
        t.headers = { "Date", "Revenue", "Due" };
        t.rows = { { "01/06/2025", "1572.50", "Cancelled" }, { "02/06/2025", "-100.00", "0.05" } };
        t.footer = QStringList { "TOTAL", "1472.50", "0.05" };
        // Columns count from 0, so these are Revenue and Due. "Cancelled" in a money column is no
        // number and passes through unchanged in both forms.
        t.moneyColumns = { 1, 2 };
        QCOMPARE(Csv::tableText(t),
            QByteArray("\xEF\xBB\xBF# Register\n# sub\nDate,Revenue (\xE2\x82\xB9),Due (\xE2\x82\xB9)\n"
                       "01/06/2025,1572.50,Cancelled\n02/06/2025,-100.00,0.05\nTOTAL,1472.50,0.05\n"));
        QCOMPARE(t.printedRow(0), (QStringList { "01/06/2025", "\u20B91,572.50", "Cancelled" }));
        QCOMPARE(t.printedRow(1), (QStringList { "02/06/2025", "-\u20B9100.00", "\u20B90.05" }));
        // Row -1 stands for the footer, which is formatted by the same money columns as the rows.
        QCOMPARE(t.printedRow(-1), (QStringList { "TOTAL", "\u20B91,472.50", "\u20B90.05" }));

        // A summary's money lines name the unit on their metric.
        ExportTable summary;
        summary.headers = { "Metric", "Value" };
        summary.rows = { { "Bills", "4" }, { "Revenue", "1000.00" } };
        // Here the money is marked by row, also counted from 0. The unit goes on the row's label
        // in the CSV only; the printed label stays "Revenue" because its value already has the
        // sign.
        summary.moneyRows = { 1 };
        QCOMPARE(summary.csvRow(0), (QStringList { "Bills", "4" }));
        QCOMPARE(summary.csvRow(1), (QStringList { "Revenue (\u20B9)", "1000.00" }));
        QCOMPARE(summary.printedRow(1), (QStringList { "Revenue", "\u20B91,000.00" }));
        // A negative amount is a number to a spreadsheet, not a formula.
        QVERIFY(!Csv::needsFormulaGuard("-100.00"));
    }

    // Adds .csv only where there is no extension. Another extension is the user's choice and
    // stays, a bare trailing dot counts as none, and a dot in a folder's name is not taken for
    // one.
    void csvSavePath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/tmp/report"
                                      << "/tmp/report.csv";
        QTest::newRow("csv kept") << "/tmp/report.csv"
                                  << "/tmp/report.csv";
        QTest::newRow("other extension kept") << "/tmp/report.txt"
                                              << "/tmp/report.txt";
        QTest::newRow("trailing dot") << "/tmp/report."
                                      << "/tmp/report.csv";
        QTest::newRow("dotted folder") << "/tmp/v1.2/report"
                                       << "/tmp/v1.2/report.csv";
    }
    void csvSavePath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        // The leading :: is needed, as this slot has the same name and would hide the free
        // function.
        QCOMPARE(::csvSavePath(chosen), expected);
    }

    void exportCsv_writesGoldenFile()
    {
        const QString chosen = dir->filePath("december");
        env->dialogs.setNextAnswer(chosen);
        exportCsv(view.get(), salesHistory());

        QCOMPARE(env->dialogs.asked.size(), 1);
        QCOMPARE(env->dialogs.asked[0].title, QStringLiteral("Save Sales History CSV"));
        QCOMPARE(env->dialogs.asked[0].suggestedName, QStringLiteral("sales_history.csv"));
        QCOMPARE(env->dialogs.asked[0].extensionOrFilter, QStringLiteral("csv"));
        // The toast marks the end of the export, so the file is read only after it has appeared.
        QTRY_COMPARE(toastMessages(), QStringList { "CSV saved: december.csv" });

        // The path was chosen without an extension, so nothing may be left under that bare name.
        QVERIFY(!QFile::exists(chosen));
        const QByteArray written = readAll(chosen + ".csv");
        // A spreadsheet on Windows reads UTF-8 ("₹") only after a byte-order mark.
        QVERIFY(written.startsWith("\xEF\xBB\xBF# Sales History\n"));
        QVERIFY(!written.contains("\r\n"));
        QCOMPARE(written, readAll(dataFile("sales_history.csv")));
    }

    void exportCsv_cancelled_isSilent()
    {
        env->dialogs.setNextAnswer(std::nullopt);
        exportCsv(view.get(), salesHistory());
        QCOMPARE(env->dialogs.asked.size(), 1);
        // Gives a late toast time to appear, since an immediate check would also pass if one were
        // still on its way.
        QTest::qWait(50);
        QVERIFY(toastMessages().isEmpty());
        QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    }

    // The folders in the path don't exist and are not made for the user; the export reports the
    // failure.
    void exportCsv_unwritablePlace_showsError()
    {
        env->dialogs.setNextAnswer(dir->filePath("missing/folder/report.csv"));
        exportCsv(view.get(), salesHistory());
        QTRY_COMPARE(toastMessages(), QStringList { "Failed to export CSV" });
    }

    void exportCsv_viewClosedBeforeAnswer_noToast()
    {
        env->dialogs.setNextAnswer(dir->filePath("gone.csv"));
        // Taken out of the unique_ptr because the test deletes it itself; otherwise cleanup()
        // would delete it a second time.
        QWidget *v = view.release();
        exportCsv(v, salesHistory());
        delete v;
        QTest::qWait(50);
        QVERIFY(toastMessages().isEmpty());
        // Closing the view drops only the message. The user has already chosen a place, so the
        // file is still written.
        QVERIFY(QFile::exists(dir->filePath("gone.csv")));
    }

    void writeFile_replacesWholeContent()
    {
        const QString path = dir->filePath("a.csv");
        QVERIFY(writeFile(path, QByteArray(100, 'x')).isFinished());
        // Six bytes over a hundred: if the old content were not cut off, its remaining x's would
        // show in the comparison.
        const auto f = writeFile(path, "short\n");
        QVERIFY(f.isFinished() && !f.isFailed());
        QCOMPARE(readAll(path), QByteArray("short\n"));
        // Exactly one file in the folder also shows that no helper file is left behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "a.csv" });
    }

    void writeFile_failedWrite_keepsExistingFile()
    {
        const QString path = dir->filePath("invoice_17.pdf");
        QVERIFY(!writeFile(path, "old content").isFailed());
        Future<Done> f;
        {
            // The 65536 bytes go well past the limit of 1024, so the write fails partway. The
            // limit holds for all files of the process, so the block ends before the checks run.
            FileSizeLimit limit(1024);
            f = writeFile(path, QByteArray(64 * 1024, 'n'));
        }
        QVERIFY(f.isFailed());
        QVERIFY2(f.error().message.startsWith("Could not write invoice_17.pdf"), qPrintable(f.error().message));
        // The old file must survive whole, so new content may take its place only once it has been
        // written completely.
        QCOMPARE(readAll(path), QByteArray("old content"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "invoice_17.pdf" });
    }

    void writeFile_badPath_fails_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "nope/x.csv";
        // An empty name stands for the test's own folder, whose path isn't known yet: QtTest
        // builds the rows before init() makes the folder. The test turns it into the folder's path
        // with a slash at the end.
        QTest::newRow("a folder itself") << "";
    }
    void writeFile_badPath_fails()
    {
        QFETCH(QString, relative);
        const QString path = relative.isEmpty() ? dir->path() + "/" : dir->filePath(relative);
        const auto f = writeFile(path, "x");
        QVERIFY(f.isFinished());
        QVERIFY(f.isFailed());
        QVERIFY(!f.error().message.isEmpty());
    }
};

QTEST_MAIN(TestCsvExport)
#include "test_csv_export.moc"
