/*
 * Paints a set of figure tiles in a single widget, with no child widget per tile. The width
 * decides the number of columns, the columns decide the tile width, and that gives the tile
 * height. The layout learns the total height through heightForWidth(), and paintEvent() repeats
 * the same arithmetic to place the tiles, so the two must change together.
 */
#include "figure_tile_grid.h"
#include "app_theme.h"
#include "report_tone_look.h"

#include "painted_text.h"

#include "material_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace
{

constexpr int kGap = 12;
constexpr double kWidthPerHeight = 2.6;
/// Wide panes keep the tiles this high, so the cards under them stay in view.
constexpr int kMaxTileHeight = 96;

// A tile 200 px wide gets 76 px of height, the fraction dropped; one 300 px wide would get 115 and
// is held at 96.
int tileHeightFor(double tileWidth)
{
    return std::min(int(tileWidth / kWidthPerHeight), kMaxTileHeight);
}

} // namespace

FigureTileGrid::FigureTileGrid(QList<FigureTile> tiles, QList<std::pair<int, int>> breakpoints, QWidget *parent)
    : QWidget(parent)
    , _tiles(std::move(tiles))
    , _breakpoints(std::move(breakpoints))
{
    setObjectName(QStringLiteral("figureTiles"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag in the size policy, a layout would not ask heightForWidth() and the rows
    // could be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The tiles are only painted, so their captions and values are joined into the accessible name
    // for screen readers.
    QStringList spoken;
    for (const FigureTile &t : _tiles)
        spoken.append(t.caption + QStringLiteral(": ") + t.value);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

FigureTileGrid::~FigureTileGrid() = default;

int FigureTileGrid::heightForWidth(int width) const
{
    const int cols = figureTileColumns(width, _breakpoints);
    // Rounds up, so a part-filled last row counts: 8 tiles in 3 columns make 3 rows. No tiles make
    // 0 rows, and the max() below then keeps the gap term from going negative.
    const int rows = int((_tiles.size() + cols - 1) / cols);
    const double tileWidth = double(width - kGap * (cols - 1)) / cols;
    const int tileHeight = tileHeightFor(tileWidth);
    return rows * tileHeight + std::max(0, rows - 1) * kGap;
}

QSize FigureTileGrid::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

QSize FigureTileGrid::minimumSizeHint() const
{
    return QSize(160, 0);
}

void FigureTileGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int cols = columns();
    const double tileWidth = double(width() - kGap * (cols - 1)) / cols;
    const double tileHeight = tileHeightFor(tileWidth);
    const QColor base = palette().color(QPalette::Base);
    for (qsizetype i = 0; i < _tiles.size(); ++i) {
        const FigureTile &t = _tiles[i];
        // Tiles fill row by row: with 3 columns, index 4 lands in row 1, column 1, both counted
        // from 0.
        const int row = int(i / cols);
        const int col = int(i % cols);
        const QRectF r(col * (tileWidth + kGap), row * (tileHeight + kGap), tileWidth, tileHeight);
        QPainterPath card;
        // The half-pixel inset keeps the 1 px border wholly inside the tile.
        card.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(card, base);
        p.setPen(QPen(AppTheme::current().border, 1));
        p.drawPath(card);

        // The icon box shrinks with a low tile: 40 px at a height of 96, but 26 px at 50.
        const double square = std::min(40.0, tileHeight - 24);
        const QRectF iconRect(r.left() + 14, r.center().y() - square / 2, square, square);
        const QColor color = ReportToneLook::color(t.tone);
        QColor tint = color;
        tint.setAlphaF(0.14);
        QPainterPath iconBox;
        iconBox.addRoundedRect(iconRect, 10, 10);
        p.fillPath(iconBox, tint);
        MaterialIcons::paint(p, iconRect, t.glyph, color, int(square * 0.55));

        const double textLeft = iconRect.right() + 12;
        const QRectF textRect(textLeft, r.top() + 8, r.right() - textLeft - 10, r.height() - 16);
        QFont valueFont = font();
        // The value's font follows the tile height within 14 to 24 px: a 60 px tile gives 16, a 96
        // px one stops at 24.
        valueFont.setPixelSize(int(std::clamp(tileHeight * 0.28, 14.0, 24.0)));
        valueFont.setBold(true);
        QFont captionFont = font();
        captionFont.setPixelSize(12);
        const QFontMetricsF vm(valueFont);
        const QFontMetricsF cm(captionFont);
        // Value and caption are centred as one block, with 2 px between the two lines.
        const double block = vm.height() + cm.height() + 2;
        const double top = textRect.center().y() - block / 2;
        p.setFont(valueFont);
        p.setPen(color);
        p.drawText(QRectF(textRect.left(), top, textRect.width(), vm.height()), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(this, vm, t.value, textRect.width()));
        p.setFont(captionFont);
        p.setPen(AppTheme::current().mutedText);
        p.drawText(QRectF(textRect.left(), top + vm.height() + 2, textRect.width(), cm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, PaintedText::elided(this, cm, t.caption, textRect.width()));
    }
}
