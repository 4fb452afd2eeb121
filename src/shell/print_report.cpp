#include "print_report.h"

#include "document_printer.h"
#include "paged_document.h"
#include "paged_document_table.h"
#include "platform.h"
#include "toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace
{

const QColor kTeal(0x0F, 0x9D, 0x7A);
const QColor kSubtitleGrey(0x61, 0x61, 0x61);
const QColor kGridGrey(0xE0, 0xE0, 0xE0);
const QColor kFooterGrid(0xBD, 0xBD, 0xBD);
constexpr double kCellSize = 9;

QList<PagedColumn> reportColumns(PagedDocument &doc, const ExportTable &table, int count)
{
    // Columns share the width by how wide their texts are, within bounds, so
    // a long name column does not squeeze the figures and a one-digit column
    // does not take a third of the page.
    const Paged::TextStyle body = Paged::TextStyle().withSize(kCellSize);
    const Paged::TextStyle bold = body.withBold();
    QList<PagedColumn> columns;
    for (int c = 0; c < count; ++c) {
        double widest = doc.textWidth(table.headers.value(c), bold);
        for (const QStringList &row : table.rows)
            widest = std::max(widest, doc.textWidth(row.value(c), body));
        if (table.footer)
            widest = std::max(widest, doc.textWidth(table.footer->value(c), bold));
        PagedColumn column;
        column.weight = std::clamp(widest, 36.0, 180.0);
        if (c == 0) {
            column.alignment = Qt::AlignLeft | Qt::AlignTop;
            column.headerAlignment = Qt::AlignHCenter | Qt::AlignTop;
        } else {
            column.alignment = Qt::AlignRight | Qt::AlignTop;
        }
        columns.append(column);
    }
    return columns;
}

QList<PagedCell> cellsOf(const QStringList &texts, int count)
{
    QList<PagedCell> cells;
    cells.reserve(count);
    for (int c = 0; c < count; ++c)
        cells.append(PagedCell(texts.value(c)));
    return cells;
}

} // namespace

std::optional<QString> renderReport(QPagedPaintDevice &device, const ExportTable &table)
{
    const int count = static_cast<int>(table.headers.size());
    PagedDocument::Setup setup; // A4 portrait, 32 points all round
    return PagedDocument::render(device, setup, [&](PagedDocument &doc) {
        const Paged::TextStyle titleStyle = Paged::TextStyle().withSize(20).withBold().withColor(kTeal);
        const Paged::TextStyle subtitleStyle = Paged::TextStyle().withSize(10).withColor(kSubtitleGrey);
        doc.setPageHeader([&](PagedDocument &d, const PagedDocument::PageInfo &) {
            d.flowText(table.title, titleStyle);
            d.flowText(table.subtitle, subtitleStyle);
            d.advance(12);
        });
        if (count == 0) {
            doc.y(); // the heading alone
            return;
        }
        const QList<PagedColumn> columns = reportColumns(doc, table, count);
        const Paged::TextStyle body = Paged::TextStyle().withSize(kCellSize);
        {
            PagedTable t(doc, columns);
            t.setBodyStyle(body);
            t.setHeaderStyle(body.withBold().withColor(Qt::white));
            t.setHeaderFill(kTeal);
            t.setGrid(kGridGrey, 0.5);
            t.setHeader(cellsOf(table.headers, count));
            for (const QStringList &row : table.rows)
                t.addRow(cellsOf(row, count));
        }
        if (table.footer) {
            doc.advance(8);
            PagedTable f(doc, columns);
            f.setBodyStyle(body.withBold());
            f.setGrid(kFooterGrid, 0.5);
            f.addRow(cellsOf(*table.footer, count));
        }
    });
}

void printReport(QWidget *context, const ExportTable &table)
{
    QPointer<QWidget> guard(context);
    bool failed = false;
    try {
        Platform::documentPrinter().print(context, table.title, [&](QPagedPaintDevice &device) {
            if (auto error = renderReport(device, table)) {
                qDebug().noquote() << "printReport failed:" << *error;
                failed = true;
            }
        });
    } catch (const std::exception &e) {
        qDebug().noquote() << "printReport failed:" << e.what();
        failed = true;
    } catch (...) {
        qDebug() << "printReport failed";
        failed = true;
    }
    if (failed && guard)
        showError(guard, QStringLiteral("Failed to print report"));
}
