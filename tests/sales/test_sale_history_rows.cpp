/*
 * Pins down how a bill from the sale history appears in the table: the text and colour helpers are
 * tested on their own first, then the cells, roles and busy marks that SaleHistoryModel gives out.
 * Bills are built through SaleInvoice::fromJson, so the row tests also run through the parsing of
 * a server record. The tests that use the model attach QAbstractItemModelTester before they change
 * it, so a broken row insertion or index fails the test as well.
 */
#include "history/sale_history_format.h"
#include "history/sale_history_model.h"
#include "invoice_text.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class TestSaleHistoryRows : public QObject
{
    Q_OBJECT

private:
    // Builds a bill with a fixed customer and three items. The defaults for date and method are
    // what the expected detail line "05/03/2024 • UPI" comes from.
    static SaleInvoice bill(int id, double total, double due, const QString &status,
        const QString &date = QStringLiteral("2024-03-05 14:20:00"), const QString &method = QStringLiteral("upi"))
    {
        return SaleInvoice::fromJson(
            QJsonObject { { "invoice_id", id }, { "invoice_no", QStringLiteral("INV-%1").arg(id) },
                { "sale_date", date }, { "customer_name", "Meera Iyer" }, { "grand_total", total },
                { "due_amount", due }, { "payment_method", method }, { "status", status }, { "items", 3 } });
    }

private slots:
    // A text is shown as day/month/year only when the whole of it, apart from blanks at the ends,
    // reads as a date with an optional time, fraction and zone. Otherwise its first ten characters
    // are shown, so a valid date with a malformed tail still appears, but in its year-first form.
    void billDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "2024-03-05"
                              << "05/03/2024";
        QTest::newRow("date and time") << "2024-03-05 14:20:00"
                                       << "05/03/2024";
        // The day is taken as written and not moved to local time: 23:59:59Z stays on 5 March even
        // where the local clock already says 6 March.
        QTest::newRow("iso with zone") << "2024-03-05T23:59:59.250Z"
                                       << "05/03/2024";
        QTest::newRow("no seconds") << "2024-12-31 09:05"
                                    << "31/12/2024";
        QTest::newRow("short unparsed kept") << "yesterday"
                                             << "yesterday";
        // Ten characters are kept, blank included: "sometime" is eight, the blank is the ninth and
        // "i" the tenth.
        QTest::newRow("long unparsed cut to 10") << "sometime in March"
                                                 << "sometime i";
        // The shape is right but February has no 30th, so the date is not rolled over into March;
        // the first ten characters stay as they came.
        QTest::newRow("impossible day is not a date") << "2024-02-30 10:00:00"
                                                      << "2024-02-30";
        QTest::newRow("impossible hour") << "2024-02-10 25:00:00"
                                         << "2024-02-10";
        QTest::newRow("zone with colon") << "2024-03-05T10:30:00+05:30"
                                         << "05/03/2024";
        QTest::newRow("zone without colon") << "2024-03-05T10:30:00+0530"
                                            << "05/03/2024";
        QTest::newRow("zone in hours") << "2024-03-05T10:30-05"
                                       << "05/03/2024";
        QTest::newRow("comma fraction") << "2024-03-05 10:30:00,5"
                                        << "05/03/2024";
        QTest::newRow("blanks around") << "  2024-03-05  "
                                       << "05/03/2024";
        // From here on the date part is mostly valid and the tail is at fault: a point with no
        // digits, one-digit minutes or a one-digit zone is enough to refuse the whole text.
        QTest::newRow("fraction without digits") << "2024-03-05T10:30:00."
                                                 << "2024-03-05";
        QTest::newRow("minutes cut short") << "2024-03-05T10:3"
                                           << "2024-03-05";
        QTest::newRow("zone cut short") << "2024-03-05T10:30+5"
                                        << "2024-03-05";
        QTest::newRow("trailing text") << "2024-03-05T10:30:00 IST"
                                       << "2024-03-05";
        QTest::newRow("other separator") << "2024-03-05_10:30"
                                         << "2024-03-05";
        QTest::newRow("impossible minute") << "2024-03-05 10:60"
                                           << "2024-03-05";
        QTest::newRow("not digits") << "2024-0a-05"
                                    << "2024-0a-05";
        // Not a form that gets parsed; it comes through unchanged because it is exactly ten
        // characters long.
        QTest::newRow("slashes already") << "05/03/2024"
                                         << "05/03/2024";
        QTest::newRow("empty") << ""
                               << "";
    }
    void billDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(SaleHistoryFormat::billDate(text), shown);
    }

    // Known methods are matched without regard to case and get a fixed label and colour. An
    // unknown method keeps its own text and shares the grey used for an empty one.
    void paymentLabelAndColour_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        QTest::newRow("cash") << "cash"
                              << "Cash"
                              << "#10b981";
        QTest::newRow("upi upper case") << "UPI"
                                        << "UPI"
                                        << "#3bafda";
        QTest::newRow("card") << "card"
                              << "Card"
                              << "#0f9d7a";
        QTest::newRow("credit") << "Credit"
                                << "Credit"
                                << "#f59e0b";
        QTest::newRow("other kept") << "cheque"
                                    << "cheque"
                                    << "#6b7280";
        QTest::newRow("empty is a dash") << ""
                                         << "—"
                                         << "#6b7280";
    }
    void paymentLabelAndColour()
    {
        QFETCH(QString, method);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        QCOMPARE(SaleHistoryFormat::paymentLabel(method), label);
        // QColor::name() gives lower-case #rrggbb, so the expected colours have to be written in
        // that form.
        QCOMPARE(SaleHistoryFormat::paymentColor(method).name(), colour);
    }

    // The same amount goes through two formatters: whole rupees with a sign and digit groups for
    // the list, and two plain decimals without groups from InvoiceText.
    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("twoDecimals");
        QTest::newRow("half rounds up") << 1499.5 << "₹1,500"
                                        << "1499.50";
        // Groups are three digits wide throughout, so this is 123,456 and not the Indian 1,23,456.
        QTest::newRow("digit groups") << 123456.4 << "₹123,456"
                                      << "123456.40";
        // Halves round away from zero on both sides, and the minus stands before the rupee sign.
        QTest::newRow("negative half away from zero") << -2.5 << "-₹3"
                                                      << "-2.50";
        // A value that rounds to zero must lose its minus, or the output would read "-₹0" and
        // "-0.00".
        QTest::newRow("tiny negative is zero") << -0.001 << "₹0"
                                               << "0.00";
        QTest::newRow("not a number") << qQNaN() << "₹0"
                                      << "0.00";
    }
    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, whole);
        QFETCH(QString, twoDecimals);
        QCOMPARE(SaleHistoryFormat::wholeRupees(amount), whole);
        QCOMPARE(InvoiceText::plainAmount(amount), twoDecimals);
    }

    // A due is shown when the bill is not cancelled and the amount is above a small rest left by
    // rounding. The rows fix that limit between 0.004 and 0.006.
    void row_showsDueOnlyForOpenBillsAboveTheRoundingRest_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("struck");
        QTest::newRow("due owed") << 250.5 << "completed"
                                  << "₹251" << false;
        QTest::newRow("rounding rest") << 0.004 << "completed"
                                       << "-" << false;
        // This due counts as owed but is shown in whole rupees, so the cell reads "₹0" in amber
        // instead of a grey dash.
        QTest::newRow("just above the rest") << 0.006 << "completed"
                                             << "₹0" << false;
        // Cancelling hides the 80 still due and strikes out the invoice number.
        QTest::newRow("cancelled with due") << 80.0 << "cancelled"
                                            << "-" << true;
        QTest::newRow("no due") << 0.0 << "completed"
                                << "-" << false;
    }
    void row_showsDueOnlyForOpenBillsAboveTheRoundingRest()
    {
        QFETCH(double, due);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(bool, struck);
        SaleHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setBills({ bill(7, 1000, due, status) });

        QCOMPARE(model.index(0, SaleHistoryModel::DueColumn).data().toString(), shown);
        const QFont numberFont = model.index(0, SaleHistoryModel::InvoiceColumn).data(Qt::FontRole).value<QFont>();
        QCOMPARE(numberFont.strikeOut(), struck);
        QVERIFY(numberFont.bold());
        QCOMPARE(
            model.index(0, SaleHistoryModel::InvoiceColumn).data(SaleHistoryModel::CancelledRole).toBool(), struck);
        // The colour follows the same decision as the text: amber for an amount, grey for the
        // dash.
        const bool amber = shown != "-";
        QCOMPARE(model.index(0, SaleHistoryModel::DueColumn).data(Qt::ForegroundRole).value<QColor>().name(),
            QString(amber ? "#f59e0b" : "#9e9e9e"));
    }

    void row_cellsAndHeadings()
    {
        SaleHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setBills({ bill(1, 1499.5, 0, "completed") });
        // An unreadable date and an empty method, to see the fallbacks at work in the detail line.
        model.appendBills({ bill(2, 10, 0, "completed", "garbled-date-text", "") });
        // Appending nothing must leave the count at two and must not announce an empty range of
        // rows, which the model tester would be there to catch.
        model.appendBills({});
        QCOMPARE(model.rowCount(), 2);

        QStringList headings;
        for (int c = 0; c < model.columnCount(); ++c)
            headings << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList { "Invoice", "Customer", "Items", "Total", "Due", "" }));

        QCOMPARE(model.index(0, SaleHistoryModel::InvoiceColumn).data().toString(), QStringLiteral("INV-1"));
        QCOMPARE(model.index(0, SaleHistoryModel::InvoiceColumn).data(SaleHistoryModel::DetailLineRole).toString(),
            QStringLiteral("05/03/2024 • UPI"));
        // The date falls back to its first ten characters, and the empty method leaves nothing
        // after the bullet, unlike paymentLabel, which gives a dash.
        QCOMPARE(model.index(1, SaleHistoryModel::InvoiceColumn).data(SaleHistoryModel::DetailLineRole).toString(),
            QStringLiteral("garbled-da • "));
        QCOMPARE(model.index(0, SaleHistoryModel::CustomerColumn).data().toString(), QStringLiteral("Meera Iyer"));
        QCOMPARE(model.index(0, SaleHistoryModel::ItemsColumn).data().toString(), QStringLiteral("3"));
        QCOMPARE(model.index(0, SaleHistoryModel::TotalColumn).data().toString(), QStringLiteral("₹1,500"));
        const auto right
            = model.index(0, SaleHistoryModel::TotalColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(right & Qt::AlignRight);
        const auto left
            = model.index(0, SaleHistoryModel::CustomerColumn).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(left & Qt::AlignLeft);
    }

    // Two actions can run on one bill at once, so a mark is a count per bill id and not a flag.
    // Bill 1 is added twice and stays busy after the first removal; only the second one frees it.
    void busyMarks_areCountedPerAction()
    {
        SaleHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setBills({ bill(1, 10, 0, "completed"), bill(2, 20, 0, "completed") });
        // Attached after setBills, so only changes caused by the busy marks are recorded.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.addBusy(1); // print of bill 1
        model.addBusy(2); // PDF of bill 2
        model.addBusy(1); // PDF of bill 1 while its print runs
        QVERIFY(model.index(0, SaleHistoryModel::ActionsColumn).data(SaleHistoryModel::BusyRole).toBool());
        model.removeBusy(2);
        QVERIFY(!model.isBusy(2));
        QVERIFY(model.isBusy(1));
        model.removeBusy(1);
        QVERIFY(model.isBusy(1));
        model.removeBusy(1);
        QVERIFY(!model.isBusy(1));
        QVERIFY(!model.anyBusy());
        model.removeBusy(1); // an extra clear is harmless
        QVERIFY(!model.isBusy(1));
        // Three adds and three removals, each reported, even where the bill was busy before and
        // after. The seventh call finds no mark to clear and must stay silent.
        QCOMPARE(changed.size(), 6);
        // The change is reported from the actions cell, where the spinner is drawn.
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, SaleHistoryModel::ActionsColumn));
    }
};

QTEST_MAIN(TestSaleHistoryRows)
#include "test_sale_history_rows.moc"
