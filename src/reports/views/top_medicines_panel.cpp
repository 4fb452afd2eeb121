/*
 * Lists the medicines of a period as a table with a rank badge, quantity, revenue and a share bar
 * per row, closed by a TOTAL row. The constructor keeps just the medicine list from the report and
 * takes ranks from its order, without sorting. Shares are worked out for the whole list before the
 * rows are built, and the export later uses the same list. An empty list gives a message card in
 * place of the table.
 */
#include "top_medicines_panel.h"
#include "app_theme.h"

#include "more_report_page.h"
#include "report_charts.h"
#include "report_tone_look.h"

#include "formats.h"
#include "percent_shares.h"

#include <QHBoxLayout>
#include <QLabel>

namespace
{

/// The rank in bold in its colour on a disc tinted with it.
QWidget *rankBadge(int rank, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 8, 0);
    // The leading stretch pushes the badge to the right edge of its cell, 8 pixels short of the
    // next column.
    row->addStretch(1);
    const QColor color = ReportToneLook::color(TopMedicinesReport::rankTone(rank));
    QLabel *badge = MoreReportPage::label(QString::number(rank), cell, color, true);
    badge->setObjectName(QStringLiteral("rankBadge%1").arg(rank));
    badge->setAlignment(Qt::AlignCenter);
    // The fixed 24 pixel square and the 12 pixel radius below belong together: half the side makes
    // the corners meet in a circle. Change both or the disc loses its shape.
    badge->setFixedSize(24, 24);
    // The tint scales with the colour's own opacity: an opaque colour gives an alpha of 0.12, a
    // half transparent one 0.06.
    badge->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 12px;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(0.12 * color.alphaF()));
    row->addWidget(badge);
    return cell;
}

} // namespace

TopMedicinesPanel::TopMedicinesPanel(const SalesReportData &data, const QString &rangeLabel, QWidget *parent)
    : PeriodReportPanel(rangeLabel, QString(), parent)
    , _medicines(data.topMedicines)
{
    setObjectName(QStringLiteral("topMedicinesPanel"));
    MoreReportPage *page = MoreReportPage::fill(
        this, QStringLiteral("Top Medicines"), QStringLiteral("Best sellers by revenue"), [this] { return table(); });
    if (_medicines.isEmpty()) {
        page->addMessageCard(
            QStringLiteral("No sales in this period"), MoreReportPage::grey(), QStringLiteral("medicinesEmpty"));
    } else {
        const QColor green = AppTheme::current().success;
        // Shares are taken for the whole list at once and read by position below, so the result
        // must have one entry per medicine in the same order.
        const QList<int> shares = TopMedicinesReport::shares(_medicines);
        qint64 qty = 0;
        QList<QList<FlexCell>> rows;
        for (int i = 0; i < _medicines.size(); ++i) {
            const TopMedicine &m = _medicines[i];
            // The rank is the position plus one, so two medicines with equal revenue still get
            // different ranks.
            const int r = i + 1;
            const int share = shares[i];
            // Badge and bar are made by callbacks that receive their parent from the table. They
            // capture the numbers by value, so they stay valid after this loop pass ends. The text
            // beside each callback gives the cell's value in words.
            rows.append({ FlexCell::withChild([r](QWidget *p) { return rankBadge(r, p); }, QString::number(r)),
                FlexCell(m.itemName, cellStyle(std::nullopt, true)), FlexCell(QString::number(m.qtySold)),
                FlexCell(fmtMoneyPaise(m.revenue), cellStyle(green, true)),
                FlexCell::withChild(
                    [share](QWidget *p) { return new ShareBarCell(share, p); }, PercentShares::text(share)) });
            qty += m.qtySold;
        }
        // The first cell is blank because ranks have no total. The 100% is fixed text, not a sum
        // of the rows' shares.
        QList<FlexCell> footer { FlexCell(), FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(qty)),
            FlexCell(fmtPaise(TopMedicinesReport::totalRevenue(_medicines)), cellStyle(green)),
            FlexCell(QStringLiteral("100%")) };
        page->addTable(TopMedicinesReport::headers(), { 1, 4, 2, 3, 3 }, { 0, 2, 3, 4 }, rows, footer,
            QStringLiteral("medicinesTable"));
    }
    page->addGreyNote(QStringLiteral("Qty is in tablets (loose units). Share = % of top-10 revenue."),
        QStringLiteral("medicinesNote"));
}

TopMedicinesPanel::~TopMedicinesPanel() = default;

ExportTable TopMedicinesPanel::table() const
{
    // The export works from the kept list, so its order and ranks match the screen.
    return TopMedicinesReport::table(_medicines, exportSubtitle());
}
