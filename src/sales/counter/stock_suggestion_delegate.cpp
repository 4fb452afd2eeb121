/*
 * Paints a suggestion as a single line of differently styled parts, read from the item's roles. A
 * running x position moves right past each drawn part and a gap, so the order of the draw calls is
 * the order on screen. When space runs out, the part at the edge is shortened and those after it
 * are left out.
 */
#include "stock_suggestion_delegate.h"

#include "painted_text.h"

#include "app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

constexpr int kGap = 14;
constexpr int kPadding = 10;

} // namespace

StockSuggestionDelegate::StockSuggestionDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize StockSuggestionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height follows the font: a font 16 pixels high gives a row of 28.
    return QSize(option.rect.width(), QFontMetrics(option.font).height() + 12);
}

void StockSuggestionDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme::Colors &theme = AppTheme::current();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor hl = theme.primary;
        // A 12 % tint keeps the text readable; it is filled first so that the text lies on top.
        hl.setAlphaF(0.12);
        painter->fillRect(r, hl);
    }

    QFont base = option.font;
    int x = r.left() + kPadding;
    const int right = r.right() - kPadding;
    auto draw = [&](const QString &text, const QFont &font, const QColor &color) {
        // An empty part returns before x moves, so it leaves no double gap.
        if (text.isEmpty() || x >= right)
            return;
        // Measured with the painter's own metrics: a synthesised weight can
        // run wider than a detached QFontMetrics says.
        painter->setFont(font);
        const QFontMetrics fm = painter->fontMetrics();
        // With x at 280, right at 300 and a text 50 wide, w becomes 20 and the text is elided. x
        // then moves to 314, past the edge, so later parts are skipped.
        const int w = std::min(fm.horizontalAdvance(text) + 1, right - x);
        painter->setPen(color);
        painter->drawText(
            QRect(x, r.top(), w, r.height()), Qt::AlignLeft | Qt::AlignVCenter, PaintedText::elided(option.widget, fm, text, w));
        x += w + kGap;
    };

    QFont semi = base;
    semi.setWeight(QFont::DemiBold);
    draw(index.data(NameRole).toString(), semi, theme.onSurface);
    const bool soon = index.data(ExpirySoonRole).toBool();
    const bool expired = index.data(ExpiredRole).toBool();
    QFont exp = base;
    exp.setBold(soon || expired);
    // Expired is tested first, so it wins when both flags are set.
    const QColor expiryColour = expired ? theme.error : soon ? theme.warning : theme.mutedText;
    draw(index.data(ExpiryRole).toString(), exp, expiryColour);
    if (expired)
        draw(QStringLiteral("Expired"), exp, theme.error);
    draw(index.data(BatchRole).toString(), base, AppTheme::current().mutedText);

    const QString badge = index.data(BadgeRole).toString();
    QFont small = base;
    // The lower limit also keeps the size valid for a font set in pixels, whose pointSizeF() is
    // -1.
    small.setPointSizeF(std::max(6.0, base.pointSizeF() - 1));
    painter->setFont(small);
    const QFontMetrics sm = painter->fontMetrics();
    if (!badge.isEmpty() && x < right) {
        const int bw = std::min(sm.horizontalAdvance(badge) + 12, right - x);
        // The pill is centred on the row and its radius is half its height, which makes the ends
        // round: a text height of 14 gives a pill of 18 with a radius of 9.
        const QRect pill(x, r.center().y() - (sm.height() + 4) / 2, bw, sm.height() + 4);
        QPainterPath path;
        path.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        painter->fillPath(path, AppTheme::current().success);
        painter->setFont(small);
        painter->setPen(Qt::white);
        painter->drawText(pill, Qt::AlignCenter, PaintedText::elided(option.widget, sm, badge, bw - 8));
        x += bw + kGap;
    }
    draw(index.data(PriceRole).toString(), semi, theme.onSurface);
    painter->restore();
}
