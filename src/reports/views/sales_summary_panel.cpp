/*
 * Lays out a sales report from top to bottom: eight figure tiles, chips per payment method, a
 * trend chart with a daily table, and an invoice table. The constructor copies the report into
 * _data and builds the sections from that copy in reading order, leaving out the ones whose list
 * is empty. The export reads the same copy when it is asked for, so it doesn't depend on the
 * widgets. The two helpers before the class style table cells and build a chip.
 */
#include "sales_summary_panel.h"
#include "app_theme.h"

#include "figure_tile_grid.h"

#include "data/business_report_provider.h"
#include "figures/sales_register_report.h"
#include "figures/sales_summary_report.h"
#include "report_charts.h"

#include "clock.h"
#include "flow_layout.h"
#include "formats.h"
#include "material_glyphs.h"
#include "full_width_table.h"
#include "payment_method_look.h"
#include "platform.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace SalesSummaryReport;

namespace
{

FlexCell::Style semiBold(std::optional<QColor> color = std::nullopt)
{
    FlexCell::Style s;
    s.bold = true;
    s.color = color;
    return s;
}

// Builds one chip: the method's label above its bill count and revenue. The role name returned for
// the method colours the background, the border and the label alike.
QWidget *methodChip(const PaymentBreakdown &p, QWidget *parent)
{
    const QString role = PaymentMethodLook::role(p.method);
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("methodChip"));
    // The selector names the chip by its object name because a QLabel is a QFrame too; a plain
    // QFrame rule would draw the border around both labels inside. One arg() call fills all three
    // %1 places.
    AppTheme::setSheet(chip,
        QStringLiteral("QFrame#methodChip { background: @%1:0.1; border: 1px solid @%1:0.3; border-radius: 10px; }")
            .arg(role));
    auto *layout = new QVBoxLayout(chip);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    QLabel *label = reportLabel(
        PaymentMethodLook::label(p.method), QStringLiteral("color: @%1; font-weight: 600;").arg(role), chip);
    label->setObjectName(QStringLiteral("methodLabel"));
    layout->addWidget(label);
    QLabel *figures = reportLabel(QStringLiteral("%1 bills \u2022 %2").arg(p.bills).arg(fmtMoneyPaise(p.revenue)),
        QStringLiteral("font-size: 12px;"), chip);
    figures->setObjectName(QStringLiteral("methodFigures"));
    layout->addWidget(figures);
    // The chip itself carries both texts as one accessible name, joined from the labels so that
    // the spoken words follow the visible ones.
    chip->setAccessibleName(label->text() + QStringLiteral(", ") + figures->text());
    return chip;
}

FullWidthTable *fixedTable(FullWidthTable *table)
{
    // The page scrolls, not the table.
    table->setFitsRows(true);
    return table;
}

} // namespace

// Needs a held sales report; without one the fallback is a default-constructed report, whose empty
// lists would leave out the sections below the tiles. The export callback captures this and builds
// its table when called, not here.
SalesSummaryPanel::SalesSummaryPanel(const ReportPanelInputs &inputs, QWidget *parent)
    : ReportPanelFrame(
        QStringLiteral("Sales Summary"), QStringLiteral("Counter billing performance"),
        [this] { return exportTable(); }, parent)
    , _data(inputs.business.sales().value_or(SalesReportData {}))
    , _rangeLabel(inputs.rangeLabel)
{
    setObjectName(QStringLiteral("salesSummaryPanel"));
    const SalesSummary &s = _data.summary;
    // The tiles show the summary's own totals instead of adding up the daily rows. Due changes its
    // tone with the value: danger above zero, success otherwise.
    auto *tiles = new FigureTileGrid(
        {
            { QStringLiteral("Bills"), QString::number(s.bills), MaterialIcons::Glyph::receipt, ReportTone::primary },
            { QStringLiteral("Revenue"), tileMoney(s.revenue), MaterialIcons::Glyph::payments, ReportTone::success },
            { QStringLiteral("Collected"), tileMoney(s.collected), MaterialIcons::Glyph::accountBalanceWallet,
                ReportTone::info },
            { QStringLiteral("Due"), tileMoney(s.due), MaterialIcons::Glyph::pendingActions,
                s.due > 0 ? ReportTone::danger : ReportTone::success },
            { QStringLiteral("GST"), tileMoney(s.gst), MaterialIcons::Glyph::percent, ReportTone::warning },
            { QStringLiteral("Discount"), tileMoney(s.discount), MaterialIcons::Glyph::sell, ReportTone::muted },
            { QStringLiteral("Items sold"), QString::number(s.itemsSold), MaterialIcons::Glyph::inventory2,
                ReportTone::primaryDeep },
            { QStringLiteral("Avg bill"), tileMoney(averageBill(s)), MaterialIcons::Glyph::calculate,
                ReportTone::primaryPale },
        },
        { { 900, 4 }, { 600, 3 }, { 400, 2 } }, page());
    // Inserting at count() - 1 puts the widget before the body's last item, which therefore stays
    // last. The tables further down do the same, so sections appear in the order in which they are
    // built.
    body()->insertWidget(body()->count() - 1, tiles);

    if (!_data.byPayment.isEmpty()) {
        QFrame *card = addCard(QStringLiteral("Payment methods"));
        // The chips get a widget of their own because the card already has a layout, and a widget
        // can hold just one; the flow layout sits inside it.
        auto *chips = new QWidget(card);
        chips->setObjectName(QStringLiteral("methodChips"));
        auto *flow = new FlowLayout(chips, 10);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const PaymentBreakdown &p : _data.byPayment)
            flow->addWidget(methodChip(p, chips));
        card->layout()->addWidget(chips);
    }

    if (!_data.daily.isEmpty()) {
        addHeading(QStringLiteral("Daily trend"));
        QList<TrendDay> trend;
        for (const DailySales &d : _data.daily) {
            // Revenue is split into a settled part and a due part in whole paise. Subtracting
            // after the conversion makes the two add up to the day's revenue exactly: 100000 with
            // 20000 due gives 80000 and 20000.
            const qint64 due = toPaise(SalesRegisterReport::dueOf(d, _data));
            trend.append({ d.date, toPaise(d.revenue) - due, due });
        }
        // The chart gets its days oldest first, whatever order the data has. Days with an equal
        // date keep their given order, and the sort touches the trend copy alone, so the table
        // below still follows _data.daily.
        std::stable_sort(
            trend.begin(), trend.end(), [](const TrendDay &a, const TrendDay &b) { return a.date < b.date; });
        QFrame *chartCard = addCard();
        // With no daily figures this section is skipped, and both _chart and _daily stay null;
        // callers of trendChart() and dailyTable() must expect that.
        _chart = new DailyTrendChart(trend, chartCard);
        chartCard->layout()->addWidget(_chart);

        QList<QList<FlexCell>> rows;
        // The footer adds up the rows shown above it. Revenue is summed as integer paise, so no
        // fractions build up over a long period.
        int bills = 0;
        qint64 revenue = 0;
        for (const DailySales &d : _data.daily) {
            rows.append({ FlexCell(fmtDate(d.date), semiBold()), FlexCell(QString::number(d.bills)),
                FlexCell(fmtMoneyPaise(d.revenue), semiBold(AppTheme::current().success)) });
            bills += d.bills;
            revenue += toPaise(d.revenue);
        }
        FlexCell::Style green;
        green.color = AppTheme::current().success;
        _daily = fixedTable(new FullWidthTable(
            { QStringLiteral("Date"), QStringLiteral("Bills"), QStringLiteral("Revenue") }, { 2, 1, 2 }, { 1, 2 }, rows,
            QList<FlexCell> { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(bills)),
                FlexCell(fmtPaise(revenue), green) },
            page()));
        _daily->setObjectName(QStringLiteral("dailyTable"));
        body()->insertWidget(body()->count() - 1, _daily);
    }

    if (!_data.invoices.isEmpty()) {
        addHeading(QStringLiteral("Recent invoices"));
        QList<QList<FlexCell>> rows;
        // Takes the first kInvoiceRows entries in the order given, or fewer when the list is
        // shorter. Nothing is sorted here, so the data must arrive with the wanted invoices in
        // front.
        for (qsizetype i = 0; i < _data.invoices.size() && i < kInvoiceRows; ++i) {
            const SaleInvoiceRow &r = _data.invoices[i];
            // A cancelled invoice shows the word in the Due column in place of an amount, while
            // its total and paid figures remain visible.
            rows.append({ FlexCell(r.invoiceNo, semiBold()), FlexCell(fmtDate(r.saleDate)), FlexCell(r.customerName),
                FlexCell(PaymentMethodLook::label(r.paymentMethod)), FlexCell(fmtMoneyPaise(r.grandTotal)),
                FlexCell(fmtMoneyPaise(r.paidAmount)),
                r.isCancelled() ? FlexCell(QStringLiteral("Cancelled"), semiBold(AppTheme::current().error))
                                : FlexCell(fmtMoneyPaise(r.dueAmount)) });
        }
        // There is no footer because the list may be cut short, and a total under it would cover
        // just the rows on show. Without invoices _invoices stays null.
        _invoices = fixedTable(new FullWidthTable(
            { QStringLiteral("Invoice"), QStringLiteral("Date"), QStringLiteral("Customer"), QStringLiteral("Payment"),
                QStringLiteral("Total"), QStringLiteral("Paid"), QStringLiteral("Due") },
            { 2, 2, 3, 2, 2, 2, 2 }, { 4, 5, 6 }, rows, std::nullopt, page()));
        _invoices->setObjectName(QStringLiteral("invoiceTable"));
        body()->insertWidget(body()->count() - 1, _invoices);
    }
}

SalesSummaryPanel::~SalesSummaryPanel() = default;

ExportTable SalesSummaryPanel::exportTable() const
{
    // The clock is read at the moment of export, so the table is stamped with that time and not
    // with the time the panel was built.
    return SalesSummaryReport::table(_data, _rangeLabel, Platform::clock().now());
}
