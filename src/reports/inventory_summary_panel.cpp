/*
 * Shows the stock position as a grid of figure tiles followed by up to two tables, inside a shared
 * report page with export buttons. The panel keeps its own copy of the data, from which the tiles,
 * the tables and later exports are made. The grid takes its number of columns from the panel's
 * width but its tile sizes from its own, so it listens to the panel's resizes besides its own.
 * heightForWidth() tells the layout the height needed and _place() positions the tiles by the same
 * formula.
 */
#include "inventory_summary_panel.h"

#include "more_report_page.h"

#include "clock.h"
#include "formats.h"
#include "full_width_table.h"
#include "material_icons.h"
#include "platform.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

constexpr int kGap = 12;
constexpr double kAspect = 2.6;

// Builds one tile: an icon on a pale tint of its own colour, beside the value with its caption
// below. The index goes into the object names, such as "inventoryTile0" and "inventoryTile0Value".
QWidget *tileWidget(const InventorySummaryFigures::Tile &t, int index, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("inventoryTile%1").arg(index));
    tile->setProperty("card", true);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *icon = new QLabel(tile);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(MaterialIcons::pixmap(t.glyph, t.color, 22));
    icon->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,0.12); border-radius: 10px;")
                            .arg(t.color.red())
                            .arg(t.color.green())
                            .arg(t.color.blue()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *value = MoreReportPage::label(t.value, tile, std::nullopt, true, 1.35);
    value->setObjectName(tile->objectName() + QStringLiteral("Value"));
    // Without an explicit minimum a label asks for the width of its whole text; 10 px lets the row
    // squeeze it in a narrow tile.
    value->setMinimumWidth(10);
    QLabel *caption = MoreReportPage::label(t.label, tile, MoreReportPage::grey(), false, 0.85);
    caption->setMinimumWidth(10);
    // Equal stretches above and below keep the two lines centred vertically.
    texts->addStretch(1);
    texts->addWidget(value);
    texts->addWidget(caption);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return tile;
}

} // namespace

InventoryTileGrid::InventoryTileGrid(
    const QList<InventorySummaryFigures::Tile> &tiles, QWidget *widthSource, QWidget *parent)
    : QWidget(parent)
    , _widthSource(widthSource)
{
    setObjectName(QStringLiteral("inventoryTiles"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the height as depending on the width, so the surrounding layout asks heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < tiles.size(); ++i)
        _tiles.append(tileWidget(tiles.at(i), i, this));
    // The panel can change width and cross a column limit, so its resizes must reach
    // eventFilter(). The pointer is a plain one: the source has to live as long as the grid uses
    // it, which holds for a panel that contains the grid.
    if (_widthSource)
        _widthSource->installEventFilter(this);
}

InventoryTileGrid::~InventoryTileGrid() = default;

int InventoryTileGrid::columns() const
{
    return InventorySummaryFigures::tileColumns(_widthSource ? _widthSource->width() : width());
}

// `w` sets only the tile width; the column count comes from columns(). Eight tiles in 4 columns at
// w = 924: tiles (924 - 36) / 4 = 222 wide and 85 high, 2 rows, so 2 * 85 + 12 = 182.
int InventoryTileGrid::heightForWidth(int w) const
{
    const int cols = columns();
    // Division rounded up, so a part-filled last row counts: 8 tiles in 3 columns need 3 rows.
    const int rows = (static_cast<int>(_tiles.size()) + cols - 1) / cols;
    const double tileW = (w - (cols - 1) * kGap) / double(cols);
    // The minimum height overrides the aspect ratio on narrow tiles: 100 px wide would give 38 px,
    // but 48 is used.
    const int tileH = std::max(48, qRound(tileW / kAspect));
    return rows * tileH + std::max(0, rows - 1) * kGap;
}

QSize InventoryTileGrid::sizeHint() const
{
    return { width(), heightForWidth(width()) };
}

void InventoryTileGrid::resizeEvent(QResizeEvent *)
{
    _place();
}

bool InventoryTileGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widthSource && event->type() == QEvent::Resize) {
        // A new column count changes the height needed even if the grid's own width stays the
        // same, so the layout has to ask again.
        updateGeometry();
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

// The size formula repeats the one in heightForWidth(); the two must change together, or tiles
// overrun the height reserved for them.
void InventoryTileGrid::_place()
{
    const int cols = columns();
    const double tileW = (width() - (cols - 1) * kGap) / double(cols);
    const int tileH = std::max(48, qRound(tileW / kAspect));
    for (int i = 0; i < _tiles.size(); ++i) {
        const int r = i / cols, c = i % cols;
        // Positions are rounded from the exact tile width, so rounding errors do not add up: 3
        // columns in 400 px start at 0, 137 and 275.
        _tiles.at(i)->setGeometry(qRound(c * (tileW + kGap)), r * (tileH + kGap), qRound(tileW), tileH);
    }
}

InventorySummaryPanel::InventorySummaryPanel(const InventoryReportData &data, QWidget *parent)
    : QWidget(parent)
    , _data(data)
{
    setObjectName(QStringLiteral("inventorySummaryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder runs table() when it is called, not now, and relies on this panel being alive
    // then; the page is its child.
    auto *page = new MoreReportPage(
        QStringLiteral("Inventory Summary"), QStringLiteral("Current stock position"), [this] { return table(); },
        this);
    layout->addWidget(page);
    _grid = new InventoryTileGrid(InventorySummaryFigures::tiles(_data.summary), this, page->content());
    page->body()->addWidget(_grid);

    const QColor green(0x0B7A5F);
    // An empty list leaves out the heading along with the table.
    if (!_data.byCategory.isEmpty()) {
        page->addHeading(QStringLiteral("Stock value by category"));
        QList<QList<FlexCell>> rows;
        qint64 skus = 0, qty = 0;
        double value = 0;
        for (const CategoryValue &c : _data.byCategory) {
            rows.append({ FlexCell(c.category, FlexCell::Style { .bold = true }), FlexCell(QString::number(c.skus)),
                FlexCell(QString::number(c.qty)),
                FlexCell(fmtMoney(c.value), FlexCell::Style { .color = green, .bold = true }) });
            skus += c.skus;
            qty += c.qty;
            value += c.value;
        }
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(skus)),
            FlexCell(QString::number(qty)), FlexCell(fmtMoney(value), FlexCell::Style { .color = green }) };
        auto *t = new FullWidthTable(
            { QStringLiteral("Category"), QStringLiteral("SKUs"), QStringLiteral("Qty"), QStringLiteral("Value") },
            { 4, 1, 2, 2 }, { 1, 2, 3 }, rows, footer, page->content());
        t->setObjectName(QStringLiteral("categoryTable"));
        page->body()->addWidget(t);
    }
    if (!_data.topValue.isEmpty()) {
        page->addHeading(QStringLiteral("Highest value stock"));
        QList<QList<FlexCell>> rows;
        for (const TopValueItem &i : _data.topValue)
            rows.append({ FlexCell(i.itemName, FlexCell::Style { .bold = true }), FlexCell(i.batchNumber),
                FlexCell(QString::number(i.qty)), FlexCell(fmtMoney(i.purchaseRate)),
                FlexCell(fmtMoney(i.value), FlexCell::Style { .color = green, .bold = true }) });
        auto *t = new FullWidthTable({ QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Qty"),
                                         QStringLiteral("Rate"), QStringLiteral("Value") },
            { 4, 2, 1, 2, 2 }, { 2, 3, 4 }, rows, std::nullopt, page->content());
        t->setObjectName(QStringLiteral("topValueTable"));
        page->body()->addWidget(t);
    }
    // Takes up the spare height so that the content stays at the top.
    page->body()->addStretch(1);
}

InventorySummaryPanel::~InventorySummaryPanel() = default;

ExportTable InventorySummaryPanel::table() const
{
    // The clock is read on each call, so the stamp is the moment of the export and not of the
    // panel's creation.
    return InventorySummaryFigures::table(_data.summary, Platform::clock().now());
}
