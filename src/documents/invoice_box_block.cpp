/*
 * Draws one child block inside a padded box with an optional fill, border and single rules. A
 * caller measures first and paints later, so naturalWidth, height, space and paint have to agree
 * on the padding and on the width _inner leaves; changing one means changing the others. Vertical
 * padding shrinks with the document's spacing, but a box of fixed height keeps both its height and
 * its padding.
 */
#include "invoice_box_block.h"

#include <QPainterPath>

#include <algorithm>

namespace Invoice
{

namespace
{

// A negative radius means half the height, which gives the round ends of a pill. Other radii are
// capped at half the shorter side, so 8 on a box 10 points high becomes 5.
QPainterPath shapeOf(const QRectF &r, double radius)
{
    QPainterPath path;
    const double rr = radius < 0 ? r.height() / 2 : std::min(radius, std::min(r.width(), r.height()) / 2);
    if (rr > 0)
        path.addRoundedRect(r, rr, rr);
    else
        path.addRect(r);
    return path;
}

} // namespace

QPen linePen(const QColor &color, double width, const QList<qreal> &dash)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A zero width would divide by zero below, so such a pen stays solid. With a 1.2 point pen, a
    // 3 point dash becomes 2.5 pen widths.
    if (!dash.isEmpty() && width > 0) {
        QList<qreal> pattern;
        for (qreal d : dash)
            pattern << d / width; // Qt counts dashes in pen widths
        pen.setDashPattern(pattern);
    }
    return pen;
}

BoxBlock::BoxBlock(BlockPtr child, BoxStyle style)
    : _child(std::move(child))
    , _style(std::move(style))
{
}

BoxBlock::~BoxBlock() = default;

double BoxBlock::naturalWidth(const PagedDocument &doc) const
{
    // A fixed width is the whole box, padding included, so nothing is added to it.
    if (_style.width)
        return *_style.width;
    return _child->naturalWidth(doc) + _style.padding.left + _style.padding.right;
}

double BoxBlock::height(const PagedDocument &doc, double width) const
{
    if (_style.height)
        return *_style.height;
    return _child->height(doc, _inner(width)) + (_style.padding.top + _style.padding.bottom) * doc.spacing();
}

double BoxBlock::space(const PagedDocument &doc, double width) const
{
    // Tightening the page cannot shorten a box of fixed height, so it offers no space to give up,
    // not even its child's.
    if (_style.height)
        return 0;
    return _child->space(doc, _inner(width)) + _style.padding.top + _style.padding.bottom;
}

void BoxBlock::paint(PagedDocument &doc, const QRectF &rect) const
{
    QPainter &p = doc.painter();
    p.save();
    // Multiplied into the painter's own opacity, so a box at 0.5 inside another at 0.5 shows at
    // 0.25.
    p.setOpacity(p.opacity() * std::clamp(_style.opacity, 0.0, 1.0));
    const QPainterPath shape = shapeOf(rect, _style.radius);
    if (_style.fill.style() != Qt::NoBrush) {
        p.setPen(Qt::NoPen);
        p.setBrush(_style.fill);
        p.drawPath(shape);
    }
    // A box of a fixed height keeps its padding: its content is placed in it.
    const double spacing = _style.height ? 1.0 : doc.spacing();
    const QRectF inner(rect.left() + _style.padding.left, rect.top() + _style.padding.top * spacing,
        _inner(rect.width()), rect.height() - (_style.padding.top + _style.padding.bottom) * spacing);
    // This second save ends the clip with the child; the border and rules below are drawn without
    // it.
    p.save();
    if (_style.clip)
        p.setClipPath(shape, Qt::IntersectClip);
    // Alignment applies just to a box with a fixed side. The child is narrowed to its natural
    // width when centred or right-aligned, and its height is measured at that final width because
    // wrapped text depends on it.
    if (_style.height || _style.width) {
        const double w = std::min(inner.width(), _child->naturalWidth(doc));
        const double cw = (_style.childAlignment & (Qt::AlignHCenter | Qt::AlignRight)) ? w : inner.width();
        const double h = _child->height(doc, cw);
        double x = inner.left();
        if (_style.childAlignment & Qt::AlignHCenter)
            x += (inner.width() - cw) / 2;
        else if (_style.childAlignment & Qt::AlignRight)
            x = inner.right() - cw;
        double y = inner.top();
        if (_style.childAlignment & Qt::AlignVCenter)
            y += (inner.height() - h) / 2;
        else if (_style.childAlignment & Qt::AlignBottom)
            y = inner.bottom() - h;
        _child->paint(doc, QRectF(x, y, cw, h));
    } else {
        _child->paint(doc, inner);
    }
    p.restore();
    if (_style.borderWidth > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(linePen(_style.borderColor, _style.borderWidth, _style.dash));
        // The stroke is centred on its path, so the path moves in by half the width to keep the
        // ink inside the box. A 1.2 point border at radius 8 is drawn 0.6 in, at radius 7.4.
        const double half = _style.borderWidth / 2;
        p.drawPath(shapeOf(
            rect.adjusted(half, half, -half, -half), _style.radius < 0 ? -1 : std::max(0.0, _style.radius - half)));
    }
    if (_style.topRule > 0) {
        p.setPen(linePen(_style.borderColor, _style.topRule, {}));
        const double y = rect.top() + _style.topRule / 2;
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    if (_style.bottomRule > 0) {
        p.setPen(linePen(_style.borderColor, _style.bottomRule, {}));
        const double y = rect.bottom() - _style.bottomRule / 2;
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    p.restore();
}

double BoxBlock::_inner(double width) const
{
    return std::max(0.0, width - _style.padding.left - _style.padding.right);
}

} // namespace Invoice
