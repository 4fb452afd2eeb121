/*
 * Times BillHistoryExport::table on 2000 generated bills and, in the same loop, a hand-built table
 * of 13 cells a row that copies the sale date instead of formatting it. Both read one bill list
 * built up front, and each keeps its shortest time over 15 runs, so a pause in a single run does
 * not colour the result. The checks prove that the table was really built; the times and their
 * ratio are printed and fail nothing.
 */
#include "history/bill_history_export.h"
#include "history/sale_history_format.h"

#include "invoice_text.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <limits>

/// How long the export table of 2000 bills takes, beside a floor measured in
/// the same run: the same cells built with the date column copied as sent.
/// A benchmark to watch, not a pass/fail timing.
class BenchBillHistoryExport : public QObject
{
    Q_OBJECT

private slots:
    void table_of2000Bills_besideItsFloor()
    {
        QList<SaleInvoice> bills;
        for (int i = 0; i < 2000; ++i) {
            // Days run from 01 to 28 and minutes from 00 to 59, so each date is valid; bill 0 gets
            // "2026-12-01 10:00:05", which the first row must show as 01/12/2026.
            bills.append(SaleInvoice::fromJson(
                QJsonObject { { "invoice_id", i + 1 }, { "invoice_no", QStringLiteral("INV-%1").arg(i + 1) },
                    { "sale_date",
                        QStringLiteral("2026-12-%1 10:%2:05")
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0')) },
                    { "customer_name", "Walk-in" }, { "grand_total", 100.5 + i }, { "paid_amount", 100.5 + i },
                    { "payment_method", i % 2 ? "upi" : "cash" }, { "status", i % 17 ? "completed" : "cancelled" },
                    { "items", 3 } }));
        }
        const QDateTime at(QDate(2026, 12, 16), QTime(10, 0));
        const auto floorTable = [&bills] {
            QList<QStringList> rows;
            rows.reserve(bills.size());
            for (const SaleInvoice &b : bills) {
                rows.append(QStringList { b.invoiceNo, b.saleDate, b.customerName, b.customerPhone,
                    SaleHistoryFormat::paymentLabel(b.paymentMethod), b.status, QString::number(b.itemCount),
                    InvoiceText::plainAmount(b.subtotal), InvoiceText::plainAmount(b.discount),
                    InvoiceText::plainAmount(b.gstAmount), InvoiceText::plainAmount(b.grandTotal),
                    InvoiceText::plainAmount(b.paidAmount), InvoiceText::plainAmount(b.dueAmount) });
            }
            return rows.size();
        };
        qint64 best = std::numeric_limits<qint64>::max();
        qint64 bestFloor = best;
        qsizetype rows = 0;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer t;
            t.start();
            rows = floorTable();
            bestFloor = std::min(bestFloor, t.nsecsElapsed());
            // The restart keeps the floor's time out of the export's, and the checks come after
            // the time is read.
            t.restart();
            const ExportTable table = BillHistoryExport::table(bills, QStringLiteral("All dates"), QString(), at);
            best = std::min(best, t.nsecsElapsed());
            QCOMPARE(table.rows.size(), 2000);
            QCOMPARE(table.rows.first().at(1), QStringLiteral("01/12/2026"));
        }
        QCOMPARE(rows, 2000);
        // Nanoseconds divided by 1e6 give milliseconds; the floor counts as at least 1 ns so the
        // ratio never divides by zero.
        qInfo("export table of 2000 bills: %.2f ms; floor (same cells, dates as sent) %.2f ms; ratio %.2f", best / 1e6,
            bestFloor / 1e6, double(best) / double(std::max<qint64>(1, bestFloor)));
    }
};

QTEST_GUILESS_MAIN(BenchBillHistoryExport)
#include "test_bill_history_export_bench.moc"
