/*
 * Qt Test suite that checks a sales history export from two sides: the pure functions that build
 * the table, label the date range and cap the bill count, and a panel whose CSV and print buttons
 * are clicked against a scripted backend. The table tests turn JSON bills into invoices and
 * compare exact cells. The panel tests first register a standing reply for the normal list, open
 * the panel, and only then queue the reply meant for the export. After the click they poll until
 * the export ends, then read the file, the PDF text or the toast messages.
 */
#include "sale_history_fixture.h"

#include "history/bill_history_export.h"

#include "calendar_clicks.h"
#include "date_pick_dialog.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace HistoryTest;

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", which supplies its rows. The helpers sit under plain private so that they are not run
// as tests.
class TestBillHistoryExport : public QObject
{
    Q_OBJECT

private:
    static QList<QJsonObject> threeBills()
    {
        // Arguments go by position, and the six amounts follow the order of the table's money
        // columns, so a row here can be read straight against the expected cells.
        auto b = [](int id, const char *date, const char *customer, const char *phone, const char *method,
                    const char *status, int items, double sub, double disc, double gst, double total, double paid,
                    double due) {
            return QJsonObject{{"invoice_id", id},       {"invoice_no", QStringLiteral("INV-%1").arg(id)},
                               {"sale_date", date},       {"customer_name", QString::fromUtf8(customer)},
                               {"customer_phone", phone}, {"payment_method", method},
                               {"status", status},        {"items", items},
                               {"subtotal", sub},         {"discount", disc},
                               {"gst_amount", gst},       {"grand_total", total},
                               {"paid_amount", paid},     {"due_amount", due}};
        };
        // Each bill brings its own edge case: 101 has a comma in the name, 102 is cancelled and
        // has no phone, 103 has quotes in the name and a date without a time. The golden CSV and
        // the expected totals both depend on these values, so a change here must be carried into
        // all of them.
        return {b(101, "2026-12-01 09:15:00", "Sharma, Anil", "+91 98765 43210", "cash", "completed", 2, 200, 10, 10,
                  200, 200, 0),
                b(102, "2026-12-02 18:40:10", "Walk-in", "", "upi", "cancelled", 1, 50, 0, 2.5, 52.5, 52.5, 0),
                b(103, "2026-12-03", "Meena \"Ma\" Rao", "9812345678", "credit", "completed", 3, 1000.5, 0.5, 50.03,
                  1050.03, 500, 550.03)};
    }

    static QList<SaleInvoice> read(const QList<QJsonObject> &objects)
    {
        // Goes through the JSON parser instead of filling invoices by hand, so the table tests
        // also cover how the fields are read.
        QList<SaleInvoice> out;
        for (const QJsonObject &o : objects)
            out.append(SaleInvoice::fromJson(o));
        return out;
    }

    static const QDateTime &at()
    {
        // A fixed time with non-zero milliseconds lets the subtitle be compared exactly, down to
        // the ".123".
        static const QDateTime t(QDate(2025, 1, 31), QTime(14, 5, 9, 123));
        return t;
    }

private slots:
    void table_rowsIncludeCancelledBills_totalsLeaveThemOut()
    {
        const ExportTable t = BillHistoryExport::table(read(threeBills()), "All dates", QString(), at());
        QCOMPARE(t.title, QStringLiteral("Sales History"));
        QCOMPARE(t.fileSlug(), QStringLiteral("sales_history"));
        QCOMPARE(t.subtitle,
                 QStringLiteral("All dates • 3 bills (1 cancelled excluded from totals) • Generated 2025-01-31 14:05:09.123"));
        QCOMPARE(t.headers.size(), 13);
        QCOMPARE(t.rows.size(), 3);
        // The cancelled bill keeps its row and its own amounts. The row also shows the formatting:
        // "2026-12-02 18:40:10" becomes 02/12/2026, "upi" becomes UPI and 2.5 becomes 2.50.
        QCOMPARE(t.rows.at(1), (QStringList{"INV-102", "02/12/2026", "Walk-in", "", "UPI", "Cancelled", "1", "50.00",
                                            "0.00", "2.50", "52.50", "52.50", "0.00"}));
        QCOMPARE(t.rows.at(2).at(5), QStringLiteral("Completed"));
        // Checked first because the next line dereferences the footer; a failed QVERIFY leaves the
        // test function.
        QVERIFY(t.footer);
        // Sums of bills 101 and 103 only: items 2 + 3 = 5, subtotal 200 + 1000.50 = 1200.50, grand
        // total 200 + 1050.03 = 1250.03. Counting bill 102 as well would give 6 items and 1302.53.
        QCOMPARE(*t.footer, (QStringList{"TOTAL (excl. cancelled)", "", "", "", "", "", "5", "1200.50", "10.50",
                                         "60.03", "1250.03", "700.00", "550.03"}));
    }

    void table_withoutBills_hasZeroTotals()
    {
        const ExportTable t = BillHistoryExport::table({}, "All dates", QString(), at());
        QVERIFY(t.rows.isEmpty());
        QCOMPARE(t.subtitle, QStringLiteral("All dates • 0 bills • Generated 2025-01-31 14:05:09.123"));
        // With no bills the footer is still present and holds formatted zeros, not blanks, and the
        // subtitle above drops the note on cancelled bills.
        QCOMPARE(*t.footer, (QStringList{"TOTAL (excl. cancelled)", "", "", "", "", "", "0", "0.00", "0.00", "0.00",
                                         "0.00", "0.00", "0.00"}));
    }

    void table_statusOtherThanCancelledCountsAsCompleted_andEmptyMethodIsADash()
    {
        QJsonObject odd = threeBills().first();
        odd.insert("status", "Cancelled"); // the check is case-sensitive, as the backend writes it
        odd.insert("payment_method", "");
        const ExportTable t = BillHistoryExport::table(read({odd}), "All dates", QString(), at());
        QCOMPARE(t.rows.at(0).at(4), QStringLiteral("—"));
        QCOMPARE(t.rows.at(0).at(5), QStringLiteral("Completed"));
        // The 2 items of this single bill reach the footer, which shows that it is summed as a
        // completed sale.
        QCOMPARE(t.footer->at(6), QStringLiteral("2"));
        QVERIFY(!t.subtitle.contains("cancelled excluded"));
    }

    void rangeLabel_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        // An empty string means that end of the range is open; with one end open an ellipsis takes
        // its place, and with both open the label is "All dates".
        QTest::newRow("none") << "" << "" << "All dates";
        QTest::newRow("both") << "2025-01-01" << "2025-01-31" << "2025-01-01 → 2025-01-31";
        QTest::newRow("only from") << "2025-01-01" << "" << "2025-01-01 → …";
        QTest::newRow("only to") << "" << "2025-01-31" << "… → 2025-01-31";
    }
    void rangeLabel()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        QCOMPARE(BillHistoryExport::rangeLabel(from, to), label);
    }

    void cap_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("note");
        // The three rows sit around the limit of 2000: one below, exactly on it and one above.
        // Only the last may produce a note, and that note names both the kept and the received
        // count.
        QTest::newRow("under") << 1999 << 1999 << "";
        QTest::newRow("exactly the cap, whole and without a note") << 2000 << 2000 << "";
        QTest::newRow("one over") << 2001 << 2000 << "Showing first 2000 of 2001 — narrow the date range for the rest";
    }
    void cap()
    {
        QFETCH(int, received);
        QFETCH(int, kept);
        QFETCH(QString, note);
        QList<SaleInvoice> all;
        for (int i = 0; i < received; ++i) {
            SaleInvoice b;
            // Ids run from 1 in list order, so the id of the last kept bill tells which end was
            // cut: with 2001 received it must be 2000, meaning the first bills stay and the tail
            // is dropped.
            b.invoiceId = i + 1;
            all.append(b);
        }
        const BillHistoryExport::Capped c = BillHistoryExport::cap(all);
        QCOMPARE(c.bills.size(), kept);
        QCOMPARE(c.bills.last().invoiceId, kept);
        QCOMPARE(c.note, note);
    }

    void csvButton_exportsEveryMatchingBill_asTheGoldenFile()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        QTest::mouseClick(child<QPushButton>(panel.get(), "fromDateButton"), Qt::LeftButton);
        auto *picker = waitForDialog<DatePickDialog>();
        QVERIFY(picker);
        CalendarClicks::clickDay(picker->calendar(), QDate(2026, 12, 1));
        // The pick lands after the picker has closed: the export below must carry it.
        QTRY_COMPARE(child<QPushButton>(panel.get(), "fromDateButton")->text(), QStringLiteral("12-01"));
        // Lets the list finish reloading for the new date before the export reply is queued below,
        // so that the reload cannot take that reply.
        QTRY_VERIFY(!panel->isLoading());

        QTemporaryDir dir;
        const QString path = dir.filePath("bills.csv");
        s.env.dialogs.setNextAnswer(path);
        auto slow = Reply::json(QJsonObject{{"success", true}, {"invoices", array(threeBills())}});
        // The delay holds the export open long enough to look at the disabled buttons and to click
        // a second time.
        slow.delayMs = 300;
        s.backend.queue("POST", "/sales.php", slow);
        auto *csv = child<QPushButton>(panel.get(), "csvButton");
        auto *print = child<QPushButton>(panel.get(), "printButton");
        QTest::mouseClick(csv, Qt::LeftButton);
        // Checked without polling: both buttons must already be disabled when the click returns,
        // since either one starts an export.
        QVERIFY(!csv->isEnabled());
        QVERIFY(!print->isEnabled());
        QTest::mouseClick(csv, Qt::LeftButton); // ignored while the first export runs
        QTRY_VERIFY(!panel->isExporting());
        QVERIFY(csv->isEnabled() && print->isEnabled());

        // One request in spite of two clicks. It carries the picked start date, and the open end
        // of the range is left out instead of being sent empty.
        QCOMPARE(s.bodies("export"), QList<QByteArray>{R"({"action":"export","date_from":"2026-12-01"})"});
        QCOMPARE(s.env.dialogs.asked.size(), 1);
        QCOMPARE(s.env.dialogs.asked.first().title, QStringLiteral("Save Sales History CSV"));
        QCOMPARE(s.env.dialogs.asked.first().suggestedName, QStringLiteral("sales_history.csv"));
        // Compares the whole file byte for byte, so quoting, line ends and encoding count as much
        // as the values.
        QCOMPARE(readAll(path), readAll(dataFile("sales_history_3_bills.csv")));
        QTRY_VERIFY(toastMessages().contains("CSV saved: bills.csv"));
    }

    void csvOf2001Bills_keeps2000_andSaysSo()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        QTemporaryDir dir;
        const QString path = dir.filePath("big.csv");
        s.env.dialogs.setNextAnswer(path);
        s.backend.queue("POST", "/sales.php",
                        Reply::json(QJsonObject{{"success", true}, {"invoices", array(bills(2001))}}));
        QTest::mouseClick(child<QPushButton>(panel.get(), "csvButton"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path));
        // The file can exist before the export has ended, so the content is read only after both
        // waits.
        QTRY_VERIFY(!panel->isExporting());

        const QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
        // Two comment lines, the headings, 2000 bills, the totals and the empty rest after the last line feed.
        QCOMPARE(lines.size(), 2 + 1 + 2000 + 1 + 1);
        QCOMPARE(lines.at(1), QStringLiteral("# All dates • 2000 bills • Showing first 2000 of 2001 — narrow the date "
                                             "range for the rest • Generated 2026-12-16 10:00:00.000"));
        // Bill n stands at index n + 2, after the title, subtitle and heading lines: bill 1 at 3,
        // bill 2000 at 2002, and the totals at 2003.
        QVERIFY(lines.at(3).startsWith("INV-1,"));
        QVERIFY(lines.at(2002).startsWith("INV-2000,"));
        // The totals cover the 2000 bills that were kept, not the 2001 received, so they agree
        // with the rows in the file.
        QCOMPARE(lines.at(2003), QStringLiteral("TOTAL (excl. cancelled),,,,,,4000,200000.00,0.00,0.00,200000.00,"
                                                "200000.00,0.00"));
    }

    void printButton_printsTheReport()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        s.backend.queue("POST", "/sales.php",
                        Reply::json(QJsonObject{{"success", true}, {"invoices", array(threeBills())}}));
        QTest::mouseClick(child<QPushButton>(panel.get(), "printButton"), Qt::LeftButton);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        QCOMPARE(s.env.printer.jobNames, QStringList{"Sales History"});
        const QString text = pdfText(s.env.printer.pdfFiles.first());
        QVERIFY2(text.contains("Sales History"), qPrintable(text));
        QVERIFY(text.contains("3 bills (1 cancelled excluded from totals)"));
        // All three numbers must print, including the cancelled INV-102, just as in the CSV.
        for (const char *number : {"INV-101", "INV-102", "INV-103"})
            QVERIFY2(text.contains(number), number);
        // The footer's label may wrap in its column; its words all print.
        for (const char *word : {"TOTAL", "(excl.", "cancelled)", "₹1,200.50", "₹1,250.03"})
            QVERIFY2(text.contains(word), qPrintable(text));
        QTRY_VERIFY(!panel->isExporting());
    }

    // A busy month printed: numbers, dates and amounts in lakhs each whole on
    // one line of the page, however many columns the history has.
    void printButton_busyMonth_keepsEveryNumberWholeOnOneLine()
    {
        QList<QJsonObject> month;
        for (int i = 0; i < 40; ++i) {
            // Totals rise from 141678.24 to 180963.33 over the 40 bills, so each has six digits
            // before the point and differs from the others. That makes the columns wide and the
            // search below specific.
            const double total = 141678.24 + i * 1007.31;
            month.append(QJsonObject { { "invoice_id", 290 + i },
                { "invoice_no", QStringLiteral("INV-%1").arg(290 + i, 5, 10, QLatin1Char('0')) },
                { "sale_date", QStringLiteral("2026-12-%1 18:05:00").arg(i % 17 + 1, 2, 10, QLatin1Char('0')) },
                { "customer_name", QStringLiteral("Sanjeevani Kulkarni-Deshpande") },
                { "customer_phone", "9822012345" }, { "payment_method", "upi" }, { "status", "completed" },
                { "items", 704 }, { "subtotal", total - 15178.10 }, { "discount", 1250 }, { "gst_amount", 15178.10 },
                { "grand_total", total }, { "paid_amount", total }, { "due_amount", 0 } });
        }
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        s.backend.queue("POST", "/sales.php", Reply::json(QJsonObject { { "success", true }, { "invoices", array(month) } }));
        QTest::mouseClick(child<QPushButton>(panel.get(), "printButton"), Qt::LeftButton);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        QTRY_VERIFY(!panel->isExporting());
        const QString pdf = s.env.printer.pdfFiles.first();
        QProcess p;
        // The -layout option keeps text that shares a line on the page on one output line, and the
        // final "-" sends the result to standard output. The test needs pdftotext to be installed.
        p.start("pdftotext", { "-layout", pdf, "-" });
        QVERIFY(p.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Rebuilds the table from the same bills to learn which cells should have been printed.
        // The generated time differs from the panel's, which does no harm because only rows and
        // footer are compared.
        const ExportTable table
            = BillHistoryExport::table(read(month), BillHistoryExport::rangeLabel(QString(), QString()), QString(), at());
        QStringList broken;
        // Starts at -1 because printedRow(-1) gives the footer. Cells are split at spaces, so a
        // name may wrap between words, but a word, date or amount broken over two lines is found
        // on no single line and lands in the list.
        for (int r = -1; r < table.rows.size(); ++r)
            for (const QString &cell : table.printedRow(r))
                for (const QString &word : cell.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (std::none_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(word); }))
                        broken << word;
        broken.removeDuplicates();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u' ') + QStringLiteral(" broken in:\n") + lines.join(u'\n')));
        // 40 bills of 704 items each make 28160.
        QVERIFY2(table.printedRow(-1).contains(QStringLiteral("28160")), "the footer counts the items of every bill");
    }

    void exportFailure_showsTheMessage_andFreesTheButtons_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Export limit reached"})")
                                 << "Export limit reached";
        // A status that is a number, or a total of 2e12 in the next row, fails the whole export
        // with the general message; the bad bill is not skipped. A refusal by the backend shows
        // the backend's own message instead.
        QTest::newRow("unreadable bill") << QByteArray(R"({"success":true,"invoices":[{"status":5}]})")
                                         << "Failed to export sales";
        QTest::newRow("bill total out of range")
            << QByteArray(R"({"success":true,"invoices":[{"grand_total":"2e12"}]})") << "Failed to export sales";
    }
    void exportFailure_showsTheMessage_andFreesTheButtons()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        // An answer is ready in case the dialog opens, but the last check expects that it was
        // never asked: the reply has to be accepted before a file name is requested.
        s.env.dialogs.setNextAnswer(QStringLiteral("/nonexistent/never.csv"));
        s.backend.queue("POST", "/sales.php", Reply::json(body));
        QTest::mouseClick(child<QPushButton>(panel.get(), "csvButton"), Qt::LeftButton);
        QTRY_VERIFY(toastMessages().contains(message));
        // Checked once, without polling: by the time the message is visible the export must
        // already be over and the button usable again.
        QVERIFY(!panel->isExporting());
        QVERIFY(child<QPushButton>(panel.get(), "csvButton")->isEnabled());
        QVERIFY(s.env.dialogs.asked.isEmpty()); // nothing was offered for saving
    }
};

// Supplies main() and the application object that the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBillHistoryExport)
#include "test_bill_history_export.moc"
