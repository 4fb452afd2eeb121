/*
 * Presents one inventory summary twice: as tiles for the screen and as a two-column export table.
 * Both read the same summary fields and share marginText, so the margin reads alike in both, while
 * amounts go through tileMoney for the tiles and plain paise text for the table. The two lists are
 * written out separately, so a new figure has to be added to both.
 */
#include "inventory_summary_figures.h"

#include "data/report_period.h"

#include "formats.h"
#include "material_glyphs.h"

namespace InventorySummaryFigures
{

QString marginText(double stockValue, double retailValue)
{
    // The gain is measured against cost, not against the retail price: cost 1000 and retail 1250
    // give 250 / 1000 * 100 = 25.0. A cost of 0 or less takes the 0 branch, which also avoids
    // dividing by zero.
    const double margin = stockValue > 0 ? (retailValue - stockValue) / stockValue * 100 : 0;
    return QString::number(margin, 'f', 1) + u'%';
}

QList<FigureTile> tiles(const InventorySummary &s)
{
    return {
        { QStringLiteral("SKUs (batches)"), QString::number(s.skus), MaterialIcons::Glyph::inventory2,
            ReportTone::primary },
        { QStringLiteral("Total qty (tabs)"), QString::number(s.totalQty), MaterialIcons::Glyph::numbers,
            ReportTone::info },
        { QStringLiteral("Stock value"), tileMoney(s.stockValue), MaterialIcons::Glyph::savings,
            ReportTone::primaryDeep },
        { QStringLiteral("Retail value"), tileMoney(s.retailValue), MaterialIcons::Glyph::storefront,
            ReportTone::success },
        { QStringLiteral("Low stock"), QString::number(s.lowCount), MaterialIcons::Glyph::warningAmber,
            ReportTone::stockLow },
        { QStringLiteral("Out of stock"), QString::number(s.outCount), MaterialIcons::Glyph::removeCircle,
            ReportTone::danger },
        { QStringLiteral("Expiring \u2264 90d"), QString::number(s.expiringCount), MaterialIcons::Glyph::eventBusy,
            ReportTone::stockExpired },
        { QStringLiteral("Potential margin"), marginText(s.stockValue, s.retailValue), MaterialIcons::Glyph::trendingUp,
            ReportTone::success },
    };
}

QList<std::pair<int, int>> tileBreakpoints()
{
    // The panel's width sets the columns; the grid inside it is narrower by
    // the page's padding of 24 px on each side.
    constexpr int padding = 48;
    // Works out to 852, 552 and 352 px. figureTileColumns returns the first entry the width
    // reaches, so the widest must stay first.
    return { { 900 - padding, 4 }, { 600 - padding, 3 }, { 400 - padding, 2 } };
}

ExportTable table(const InventorySummary &s, const QDateTime &asOf)
{
    ExportTable t;
    t.title = QStringLiteral("Inventory Summary");
    t.subtitle = QStringLiteral("As of ") + ReportPeriod::generatedStamp(asOf);
    t.headers = { QStringLiteral("Metric"), QStringLiteral("Value") };
    t.rows = {
        { QStringLiteral("SKUs (batches)"), QString::number(s.skus) },
        { QStringLiteral("Total qty (tabs)"), QString::number(s.totalQty) },
        { QStringLiteral("Stock value (cost)"), plainPaise(toPaise(s.stockValue)) },
        { QStringLiteral("Retail value"), plainPaise(toPaise(s.retailValue)) },
        { QStringLiteral("Potential margin"), marginText(s.stockValue, s.retailValue) },
        { QStringLiteral("Low stock"), QString::number(s.lowCount) },
        { QStringLiteral("Out of stock"), QString::number(s.outCount) },
        { QStringLiteral("Expiring \u2264 90 days"), QString::number(s.expiringCount) },
    };
    // Zero-based rows of the stock value and the retail value; a row inserted above them shifts
    // these numbers.
    t.moneyRows = { 2, 3 };
    return t;
}

} // namespace InventorySummaryFigures
