#include "print_report.h"
#include "app_theme_documents.h"

#include "app_context.h"
#include "auth_provider.h"

#include "document_printer.h"
#include "paged_document.h"
#include "paged_document_table.h"
#include "platform.h"
#include "toast.h"

#include <QBuffer>
#include <QDebug>
#include <QPdfWriter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace
{

using namespace DocumentColors::PrintedReport;
constexpr double kCellSize = 9;

/// The widest word of `text`: the least a column can be without breaking a
/// word (or a figure such as 1200.50) across lines.
double widestWord(const PagedDocument &doc, const QString &text, const Paged::TextStyle &style)
{
    double widest = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, doc.textWidth(word, style));
    return widest;
}

/// Room for a cell's text beside it: a narrow inset keeps the wide reports
/// (a dozen columns on A4 portrait) readable.
const Paged::Padding kCellPadding { 2, 3, 2, 3 };

/// Spreads `total` over the columns in tiers: first each column's `tiers[0]`
/// (the least), then up towards `tiers[1]`, then `tiers[2]` and so on. A tier
/// that no longer fits is shared by how much each column still lacks.
QList<double> spreadWidths(const QList<QList<double>> &tiers, double total)
{
    QList<double> widths = tiers.first();
    double used = 0;
    for (double w : widths)
        used += w;
    for (qsizetype t = 1; t < tiers.size() && used < total; ++t) {
        double lacking = 0;
        for (qsizetype c = 0; c < widths.size(); ++c)
            lacking += std::max(0.0, tiers[t][c] - widths[c]);
        if (lacking <= 0)
            continue;
        const double share = std::min(1.0, (total - used) / lacking);
        for (qsizetype c = 0; c < widths.size(); ++c) {
            const double more = std::max(0.0, tiers[t][c] - widths[c]) * share;
            widths[c] += more;
            used += more;
        }
    }
    return widths;
}

/// What each column needs, in points: its widest word (the least it can be
/// without breaking a word or a figure such as 1200.50 across lines), the
/// widest word of its heading, and its longest text on one line.
struct ColumnNeeds {
    QList<double> cellWord, headWord, natural;

    double least() const
    {
        double sum = 0;
        for (double w : cellWord)
            sum += w;
        return sum;
    }
};

ColumnNeeds measureColumns(const PagedDocument &doc, const ExportTable &table, int count)
{
    const Paged::TextStyle body = Paged::TextStyle().withSize(kCellSize);
    const Paged::TextStyle bold = body.withBold();
    const double pad = kCellPadding.left + kCellPadding.right + 1;
    ColumnNeeds needs { QList<double>(count, pad), QList<double>(count, pad), QList<double>(count, pad) };
    for (int c = 0; c < count; ++c) {
        auto cell = [&](const QString &text, const Paged::TextStyle &style) {
            needs.cellWord[c] = std::max(needs.cellWord[c], widestWord(doc, text, style) + pad);
            needs.natural[c] = std::max(needs.natural[c], doc.textWidth(text, style) + pad);
        };
        for (int r = 0; r < table.rows.size(); ++r)
            cell(table.printedRow(r).value(c), body);
        if (table.footer)
            cell(table.printedRow(-1).value(c), bold);
        const QString header = table.headers.value(c);
        needs.headWord[c] = std::max(needs.cellWord[c], widestWord(doc, header, bold) + pad);
        needs.natural[c] = std::max({ needs.natural[c], needs.headWord[c], doc.textWidth(header, bold) + pad });
    }
    return needs;
}

QList<PagedColumn> reportColumns(const ColumnNeeds &needs, double width)
{
    // The figures and words of the rows and the footer keep whole first,
    // then the headings' words, then long texts get room to wrap less; a
    // report too wide even on landscape has its widest words shrink to fit.
    const QList<double> widths = spreadWidths({ needs.cellWord, needs.headWord, needs.natural }, width);
    QList<PagedColumn> columns;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        PagedColumn column;
        column.weight = std::max(1.0, widths[c]);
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

ReportLetterhead ReportLetterhead::ofSession()
{
    const AuthProvider *auth = AppContext::sessionIfAny();
    if (!auth)
        return {};
    return { auth->pharmacyName().value_or(QString()).trimmed(),
        auth->pharmacyAddress().value_or(QString()).trimmed() };
}

std::optional<QString> renderReport(
    QPagedPaintDevice &device, const ExportTable &table, const ReportLetterhead &letterhead)
{
    const int count = static_cast<int>(table.headers.size());
    PagedDocument::Setup setup; // A4 portrait, 32 points all round
    // A narrower face than the documents' own: a dozen columns of figures at
    // 9 points then fit the portrait page without breaking a figure.
    setup.fontFamily = QStringLiteral("Noto Sans");
    // The columns are measured once, on a scratch page: a table whose words
    // do not fit side by side across portrait A4 prints on landscape.
    std::optional<ColumnNeeds> needs;
    if (count > 0) {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter writer(&scratch);
        writer.setResolution(device.logicalDpiX() > 0 ? device.logicalDpiX() : 1200);
        if (auto error = PagedDocument::render(writer, setup,
                [&](PagedDocument &doc) { needs = measureColumns(doc, table, count); }))
            return error;
        const double portraitWidth = setup.pageSize.sizePoints().width() - setup.margins.left() - setup.margins.right();
        if (needs && needs->least() > portraitWidth + 0.5)
            setup.orientation = QPageLayout::Landscape;
    }
    return PagedDocument::render(device, setup, [&](PagedDocument &doc) {
        const Paged::TextStyle titleStyle = Paged::TextStyle().withSize(20).withBold().withColor(kTeal);
        const Paged::TextStyle subtitleStyle = Paged::TextStyle().withSize(10).withColor(kSubtitleGrey);
        const Paged::TextStyle shopStyle = Paged::TextStyle().withSize(12).withBold();
        doc.setPageHeader([&](PagedDocument &d, const PagedDocument::PageInfo &) {
            if (!letterhead.name.isEmpty())
                d.flowText(letterhead.name, shopStyle);
            if (!letterhead.address.isEmpty())
                d.flowText(letterhead.address, subtitleStyle);
            if (!letterhead.name.isEmpty() || !letterhead.address.isEmpty())
                d.advance(6);
            d.flowText(table.title, titleStyle);
            d.flowText(table.subtitle, subtitleStyle);
            d.advance(12);
        });
        if (count == 0)
            return; // the heading alone: the document always starts its first page
        const QList<PagedColumn> columns = reportColumns(*needs, doc.contentRect().width());
        const Paged::TextStyle body = Paged::TextStyle().withSize(kCellSize);
        {
            PagedTable t(doc, columns);
            t.setPadding(kCellPadding);
            t.setBodyStyle(body);
            t.setHeaderStyle(body.withBold().withColor(Qt::white));
            t.setHeaderFill(kTeal);
            t.setGrid(kGridGrey, 0.5);
            t.setHeader(cellsOf(table.headers, count));
            for (int r = 0; r < table.rows.size(); ++r)
                t.addRow(cellsOf(table.printedRow(r), count));
        }
        if (table.footer) {
            doc.advance(8);
            PagedTable f(doc, columns);
            f.setPadding(kCellPadding);
            f.setBodyStyle(body.withBold());
            f.setGrid(kFooterGrid, 0.5);
            f.addRow(cellsOf(table.printedRow(-1), count));
        }
    });
}

void printReport(QWidget *context, const ExportTable &table)
{
    QPointer<QWidget> guard(context);
    const auto fail = [guard](const QString &error) {
        qDebug().noquote() << "printReport failed:" << error;
        if (guard)
            showError(guard, QStringLiteral("Failed to print report"));
    };
    try {
        // The worker draws its own copies: the view may change or go while it draws.
        Platform::documentPrinter()
            .print(context, table.title,
                [table, letterhead = ReportLetterhead::ofSession()](
                    QPagedPaintDevice &device) { return renderReport(device, table, letterhead); })
            .then(nullptr, {}, [fail](const ApiException &e) { fail(e.message); });
    } catch (const std::exception &e) {
        fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        fail(QStringLiteral("unknown error"));
    }
}
