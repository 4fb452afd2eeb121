#pragma once

#include "invoice_layout.h"

#include <QColor>
#include <QList>
#include <QPen>

namespace Invoice
{

/// The block behind `box()`: padding around its child over a fill, a
/// border or single rules, at an opacity, clipped to its shape when asked.
class BoxBlock final : public Block
{
public:
    BoxBlock(BlockPtr child, BoxStyle style);
    ~BoxBlock() override;

    double naturalWidth(const PagedDocument &doc) const override;
    double height(const PagedDocument &doc, double width) const override;
    void paint(PagedDocument &doc, const QRectF &rect) const override;
    double space(const PagedDocument &doc, double width) const override;

private:
    double _inner(double width) const;

    BlockPtr _child;
    BoxStyle _style;
};

/// A square-ended, mitred pen of `width` points; `dash` gives dash and gap
/// lengths in points (empty: solid). The box borders and the table lines.
QPen linePen(const QColor &color, double width, const QList<qreal> &dash);

} // namespace Invoice
