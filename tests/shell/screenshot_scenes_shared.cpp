/*
 * Renders a printed report and a wide table from made-up rows. The report never becomes a widget:
 * it is written to a PDF, turned into a PNG by the pdftoppm program and loaded back, so the grab
 * checks do not run on it. The table is laid out in a real window and goes through grabWindow with
 * its checks.
 */
#include "app_theme.h"
#include "export_buttons.h"
#include "full_width_table.h"
#include "print_report.h"
#include "screenshot_registry.h"

#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

ExportTable salesReport()
{
    ExportTable t;
    t.title = QStringLiteral("Sales History");
    t.subtitle = QString::fromUtf8("01/12/2026 – 16/12/2026 · 120 bills · generated 16/12/2026 10:00");
    t.headers = { "Invoice", "Date", "Customer", "Payment", "Amount" };
    const QStringList names { "Walk-in", "Ravi Kumar", "Asha Devi", "Mohammed Irfan", "Sunita Sharma" };
    const QStringList methods { "cash", "upi", "card", "credit" };
    // i % 16 keeps the days within the 01 to 16 of the subtitle. Row 1 is INV-2026-0001 on
    // 02/12/2026, paid by upi, ₹157 (120 + 37); row 120 falls on 09/12/2026 with 120 + 4440 % 900
    // = ₹960.
    for (int i = 1; i <= 120; ++i)
        t.rows.append({ QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1/12/2026").arg(1 + i % 16, 2, 10, QLatin1Char('0')), names[i % names.size()],
            methods[i % methods.size()], QString::fromUtf8("₹%1").arg(120 + i * 37 % 900) });
    t.footer = QStringList { "Total", "", "", "", QString::fromUtf8("₹68,412") };
    return t;
}

/// Page `page` of the printed report, rasterised as the printer would get it.
QImage reportPage(int page)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    {
        // The block ends the writer's life, so the PDF is complete before another program reads
        // it.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        renderReport(writer, salesReport());
    }
    QProcess p;
    // Equal -f and -l pick one page, and -singlefile keeps the page number out of the output name,
    // which is then exactly page.png.
    p.start(QStringLiteral("pdftoppm"),
        { "-r", "110", "-png", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", pdf,
            dir.filePath("page") });
    p.waitForFinished(30000);
    // If the program is missing or the page does not exist there is no file, and the image is
    // null. A loaded image is in memory, so it outlives the temporary folder.
    return QImage(dir.filePath("page.png"));
}

QImage reportFirstPage()
{
    return reportPage(1);
}
QImage reportLastPage()
{
    // A fixed number: more rows or another layout can move the last page.
    return reportPage(3);
}

QImage stockTable(bool dark)
{
    Screenshots::applyTheme();
    QWidget window;
    window.setObjectName("sceneWindow");
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    auto *buttons = new ExportButtons([] { return ExportTable(); }, &window);
    column->addWidget(buttons, 0, Qt::AlignRight);

    const FlexCell::Style low { AppTheme::current().error, true, std::nullopt, std::nullopt };
    QList<QList<FlexCell>> rows;
    const QStringList items { "Paracetamol 650 mg Tablet",
        "Amoxicillin and Potassium Clavulanate 625 mg Tablet (strip of 10)", "Cetirizine 10 mg", "Pantoprazole 40 mg",
        "ORS Orange 21 g sachet", "Azithromycin 500 mg" };
    for (int i = 0; i < 14; ++i) {
        // Rows 2, 7 and 12 are low and count in tabs. Row 2 gets B2414X, 12/03/2027, "2 tabs" and
        // ₹54.00; 1 + i % 9 stays one digit, which the written 0 before it needs.
        QList<FlexCell> row { FlexCell(items[i % items.size()]), FlexCell(QStringLiteral("B%1X").arg(2400 + i * 7)),
            FlexCell(QStringLiteral("%1/0%2/2027").arg(10 + i).arg(1 + i % 9)),
            i % 5 == 2 ? FlexCell(QStringLiteral("%1 tabs").arg(i), low)
                       : FlexCell(QStringLiteral("%1 strips").arg(10 + i * 3)),
            FlexCell(QString::fromUtf8("₹%1.00").arg(32 + i * 11)) };
        // One cell holds a widget; the other rows get an empty cell, so each row keeps six cells
        // for the six headers.
        if (i == 1)
            row.append(FlexCell::withChild([](QWidget *parent) {
                auto *badge = new QLabel(QStringLiteral("Expiring"), parent);
                badge->setStyleSheet(
                    "QLabel { background: #FEF3C7; color: #92400E; border-radius: 8px; padding: 2px 8px; }");
                return badge;
            }));
        else
            row.append(FlexCell(QString()));
        rows.append(row);
    }
    auto *table = new FullWidthTable({ "Medicine", "Batch", "Expiry", "Stock", "MRP", "Status" }, { 5, 2, 2, 2, 2, 2 },
        { 3, 4, 5 }, rows, QList<FlexCell> { "14 batches", "", "", "372 strips", QString::fromUtf8("₹1,281.00"), "" },
        &window);
    table->setElidedColumns({ 0 });
    column->addWidget(table, 1);
    window.resize(1100, 720);
    QImage image = Screenshots::grabWindow(&window);
    Screenshots::applyTheme();
    return image;
}

QImage stockTableLight()
{
    return stockTable(false);
}
} // namespace

VELORA_SCREENSHOT_SCENE("shared_report_page_1", reportFirstPage);
VELORA_SCREENSHOT_SCENE("shared_report_page_last", reportLastPage);
VELORA_SCREENSHOT_SCENE("shared_full_width_table", stockTableLight);
