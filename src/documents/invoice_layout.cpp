/*
 * Holds the simpler blocks, the factory functions that hand out blocks as shared pointers, and the
 * two functions that put them on a page. A parent passes each child a width and gets a height
 * back; painting measures again instead of using stored sizes, so one block can be measured at one
 * spacing and painted at another. flowBlock starts this chain: it takes the height first, then
 * either paints or, while the document is measuring, reports how much of the height can shrink.
 */
#include "invoice_layout.h"

#include "invoice_box_block.h"
#include "invoice_row_block.h"
#include "invoice_text_block.h"

#include <algorithm>

namespace
{

class GapBlock final : public Invoice::Block
{
public:
    explicit GapBlock(double h)
        : _h(h)
    {
    }
    double naturalWidth(const PagedDocument &) const override { return 0; }
    double height(const PagedDocument &doc, double) const override { return _h * doc.spacing(); }
    void paint(PagedDocument &, const QRectF &) const override { }
    // Returns the unscaled height because the spacing is applied by whoever uses the figure: a gap
    // of 10 at spacing 0.4 is 4 tall but still reports 10.
    double space(const PagedDocument &, double) const override { return _h; }

private:
    double _h;
};

class ColumnBlock final : public Invoice::Block
{
public:
    explicit ColumnBlock(QList<Invoice::BlockPtr> c)
        : _children(std::move(c))
    {
        // Null children are dropped here once, so callers can pass nullptr for a piece to leave
        // out; the loops below dereference each child unchecked.
        _children.removeIf([](const Invoice::BlockPtr &b) { return !b; });
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        double w = 0;
        for (const auto &c : _children)
            w = std::max(w, c->naturalWidth(doc));
        return w;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        double h = 0;
        for (const auto &c : _children)
            h += c->height(doc, width);
        return h;
    }
    double space(const PagedDocument &doc, double width) const override
    {
        double s = 0;
        for (const auto &c : _children)
            s += c->space(doc, width);
        return s;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        double y = rect.top();
        for (const auto &c : _children) {
            const double h = c->height(doc, rect.width());
            c->paint(doc, QRectF(rect.left(), y, rect.width(), h));
            y += h;
        }
    }

private:
    QList<Invoice::BlockPtr> _children;
};

class DrawnBlock final : public Invoice::Block
{
public:
    DrawnBlock(double w, double h, std::function<void(PagedDocument &, const QRectF &)> p)
        : _w(w)
        , _h(h)
        , _paint(std::move(p))
    {
    }
    double naturalWidth(const PagedDocument &) const override { return _w; }
    double height(const PagedDocument &, double) const override { return _h; }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        QRectF r = rect;
        // A width of 0 keeps the full width given. Otherwise a wider rectangle is cut back to its
        // left part, and the fixed height below keeps a stretched row from stretching the drawing.
        if (_w > 0)
            r.setWidth(std::min(_w, rect.width()));
        r.setHeight(_h);
        doc.painter().save();
        _paint(doc, r);
        doc.painter().restore();
    }

private:
    double _w;
    double _h;
    std::function<void(PagedDocument &, const QRectF &)> _paint;
};

class AlignedBlock final : public Invoice::Block
{
public:
    AlignedBlock(Invoice::BlockPtr c, Qt::Alignment a)
        : _child(std::move(c))
        , _alignment(a)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override { return _child->naturalWidth(doc); }
    double height(const PagedDocument &doc, double width) const override
    {
        // Measured at the width paint() will use, not the width offered, so that wrapped content
        // gets the same height in both.
        return _child->height(doc, std::min(width, _child->naturalWidth(doc)));
    }
    double space(const PagedDocument &doc, double width) const override
    {
        return _child->space(doc, std::min(width, _child->naturalWidth(doc)));
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        // The spare width sets the offset: a child 30 wide in 100 starts at 70 when right-aligned,
        // at 35 when centred and at 0 otherwise.
        const double w = std::min(rect.width(), _child->naturalWidth(doc));
        double x = rect.left();
        if (_alignment & Qt::AlignRight)
            x = rect.right() - w;
        else if (_alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        const double h = _child->height(doc, w);
        double y = rect.top();
        if (_alignment & Qt::AlignBottom)
            y = rect.bottom() - h;
        else if (_alignment & Qt::AlignVCenter)
            y = rect.top() + (rect.height() - h) / 2;
        _child->paint(doc, QRectF(x, y, w, h));
    }

private:
    Invoice::BlockPtr _child;
    Qt::Alignment _alignment;
};

} // namespace

namespace Invoice
{

BlockPtr text(const QString &t, const Paged::TextStyle &style, double letterSpacing, double opacity)
{
    return std::make_shared<TextBlock>(t, style, letterSpacing, opacity);
}

BlockPtr gap(double height)
{
    return std::make_shared<GapBlock>(height);
}

BlockPtr column(QList<BlockPtr> children)
{
    return std::make_shared<ColumnBlock>(std::move(children));
}

BlockPtr drawn(double width, double height, std::function<void(PagedDocument &, const QRectF &)> paint)
{
    return std::make_shared<DrawnBlock>(width, height, std::move(paint));
}

BlockPtr aligned(BlockPtr child, Qt::Alignment alignment)
{
    return std::make_shared<AlignedBlock>(std::move(child), alignment);
}

BlockPtr row(QList<Slot> parts, Cross cross)
{
    return std::make_shared<RowBlock>(std::move(parts), cross);
}

BlockPtr box(BlockPtr child, const BoxStyle &style)
{
    return std::make_shared<BoxBlock>(std::move(child), style);
}

void flowBlock(PagedDocument &doc, const BlockPtr &block, double x, double width)
{
    const double h = block->height(doc, width);
    // This may move the cursor to a new page, so doc.y() must be read only after it.
    doc.ensureSpace(h);
    if (!doc.measuring()) {
        block->paint(doc, QRectF(x, doc.y(), width, h));
        doc.advance(h);
        return;
    }
    // Measured apart, the block's own space tells how much it gives up when tightened.
    const double space = std::clamp(block->space(doc, width), 0.0, h / doc.spacing());
    // With 10 of space and 40 of solid content at spacing 0.5, h is 45: 10 is passed as space and
    // 45 - 5 = 40 as fixed height. The clamp above keeps that second part from falling below zero.
    doc.advanceSpace(space);
    doc.advance(h - space * doc.spacing());
}

void flowGap(PagedDocument &doc, double height)
{
    if (doc.page().index > 0 && doc.pageIsEmpty())
        return;
    // The gap is cut to what is left of the page, converted to unscaled units: with 6 points
    // remaining at spacing 0.5, a gap of 20 becomes 12.
    doc.advanceSpace(std::min(height, std::max(0.0, doc.remaining()) / doc.spacing()));
}

} // namespace Invoice
