#pragma once

#include "invoice_layout.h"

#include <QList>

namespace Invoice
{

/// The block behind `row()`: fixed slots take their width, natural ones
/// what they need (never more than is left), flex ones share the rest.
class RowBlock final : public Block
{
public:
    RowBlock(QList<Slot> parts, Cross cross);
    ~RowBlock() override;

    double naturalWidth(const PagedDocument &doc) const override;
    double height(const PagedDocument &doc, double width) const override;
    void paint(PagedDocument &doc, const QRectF &rect) const override;
    double space(const PagedDocument &doc, double width) const override;

private:
    QList<double> _widths(const PagedDocument &doc, double width) const;

    QList<Slot> _parts;
    Cross _cross;
};

} // namespace Invoice
