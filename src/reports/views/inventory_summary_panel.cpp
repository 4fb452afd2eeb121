/*
 * Shows the stock position from a copy of the report data taken at construction. The tiles come
 * first, then a table of categories and a table of the most valuable batches, each left out with
 * its heading when it has no rows. The export callback goes back to the kept summary, so it gives
 * the figures the tiles were made from.
 */
#include "inventory_summary_panel.h"
#include "app_theme.h"

#include "figure_tile_grid.h"
#include "more_report_page.h"

#include "clock.h"
#include "formats.h"
#include "platform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

InventorySummaryPanel::InventorySummaryPanel(const InventoryReportData &data, QWidget *parent)
    : QWidget(parent)
    , _data(data)
{
    setObjectName(QStringLiteral("inventorySummaryPanel"));
    MoreReportPage *page = MoreReportPage::fill(this, QStringLiteral("Inventory Summary"),
        QStringLiteral("Current stock position"), [this] { return table(); });
    // The widget parent owns the grid, so _grid is a plain pointer for tiles() and must not be
    // deleted here.
    _grid = new FigureTileGrid(
        InventorySummaryFigures::tiles(_data.summary), InventorySummaryFigures::tileBreakpoints(), page->page());
    _grid->setObjectName(QStringLiteral("inventoryTiles"));
    page->add(_grid);

    const QColor green = AppTheme::current().primaryDeep;
    if (!_data.byCategory.isEmpty()) {
        page->addHeading(QStringLiteral("Stock value by category"));
        QList<QList<FlexCell>> rows;
        // The values to the paisa, added as they are and shown once: the
        // footer is the sum of its rows and reads as the stock value tile.
        qint64 skus = 0, qty = 0, paise = 0;
        // Each value is converted to paise before it is added, so the footer equals the sum of the
        // amounts printed above it: 1050 and 250 paise give 1300. Adding the raw values and
        // converting at the end could differ by a rounding step.
        for (const CategoryValue &c : _data.byCategory) {
            const qint64 value = toPaise(c.value);
            rows.append({ FlexCell(c.category, cellStyle(std::nullopt, true)), FlexCell(QString::number(c.skus)),
                FlexCell(QString::number(c.qty)), FlexCell(fmtPaise(value), cellStyle(green, true)) });
            skus += c.skus;
            qty += c.qty;
            paise += value;
        }
        // The footer needs one cell per column, in the order of the headers below.
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(skus)),
            FlexCell(QString::number(qty)), FlexCell(fmtPaise(paise), cellStyle(green)) };
        page->addTable(
            { QStringLiteral("Category"), QStringLiteral("SKUs"), QStringLiteral("Qty"), QStringLiteral("Value") },
            { 4, 1, 2, 2 }, { 1, 2, 3 }, rows, footer, QStringLiteral("categoryTable"));
    }
    if (!_data.topValue.isEmpty()) {
        page->addHeading(QStringLiteral("Highest value stock"));
        QList<QList<FlexCell>> rows;
        for (const TopValueItem &i : _data.topValue)
            rows.append({ FlexCell(i.itemName, cellStyle(std::nullopt, true)), FlexCell(i.batchNumber),
                FlexCell(QString::number(i.qty)), FlexCell(fmtMoneyPaise(i.purchaseRate)),
                FlexCell(fmtMoneyPaise(i.value), cellStyle(green, true)) });
        // This table passes no footer, unlike the one by category.
        page->addTable({ QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Qty"),
                           QStringLiteral("Rate"), QStringLiteral("Value") },
            { 4, 2, 1, 2, 2 }, { 2, 3, 4 }, rows, std::nullopt, QStringLiteral("topValueTable"));
    }
}

InventorySummaryPanel::~InventorySummaryPanel() = default;

// The clock is read on each call, so every export carries its own moment even though the figures
// stay those of construction. Only the summary is handed over, not the category or batch tables.
ExportTable InventorySummaryPanel::table() const
{
    return InventorySummaryFigures::table(_data.summary, Platform::clock().now());
}
