#pragma once

#include "invoice_fonts.h"
#include "paged_document.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

/// The boxes the invoice designs are built from, on top of the paged
/// document: text, rows with fixed, natural and flex widths, columns, padded
/// and decorated boxes (fill or gradient, square, rounded or dashed border,
/// opacity, clipping) and drawn pieces. A block measures itself for a width
/// and paints into the rectangle it is given; the flow functions place
/// blocks at the document's cursor and break pages between them (the items
/// table between its rows). One drawing routine for the PDF writer and the
/// printer: everything goes through the document's painter in points.
///
///   auto header = Invoice::row({Invoice::flex(1, shopColumn),
///                               Invoice::fixed(Paged::mm(6), Invoice::gap(0)),
///                               Invoice::natural(titleColumn)});
///   Invoice::flowBlock(doc, header, x, width);
namespace Invoice
{

/// The least share of its size the document's spacing tightens space to
/// (`PagedDocument::Setup::spacing`): gaps between blocks, the space above
/// and below a box's content, the padding of the table's rows.
inline constexpr double kLeastSpacing = 0.4;

class Block
{
public:
    virtual ~Block() = default;
    /// The width the block takes when nothing constrains it (longest line).
    virtual double naturalWidth(const PagedDocument &doc) const = 0;
    virtual double height(const PagedDocument &doc, double width) const = 0;
    virtual void paint(PagedDocument &doc, const QRectF &rect) const = 0;
    /// How much of the height at full spacing is space that a tighter
    /// spacing gives up in proportion, at least, down to `kLeastSpacing`:
    /// the height at spacing s is at most height - (1 - s) * space.
    virtual double space(const PagedDocument &doc, double width) const
    {
        Q_UNUSED(doc);
        Q_UNUSED(width);
        return 0;
    }
};
using BlockPtr = std::shared_ptr<const Block>;

/// Text wrapped to the width, aligned by `style.alignment` (horizontally in
/// its width, vertically in a taller rectangle). Line breaks in `text` are kept.
BlockPtr text(const QString &text, const Paged::TextStyle &style, double letterSpacing = 0, double opacity = 1);
/// Empty space: `height` tall in a column at the document's spacing; give it a fixed slot in a row.
BlockPtr gap(double height);
/// Children stacked top to bottom, each across the full width.
BlockPtr column(QList<BlockPtr> children);
/// A drawn piece of a given size (0 width: as wide as it is given).
BlockPtr drawn(double width, double height, std::function<void(PagedDocument &doc, const QRectF &rect)> paint);
/// `child` at its natural width inside the width it is given, placed by `alignment`.
BlockPtr aligned(BlockPtr child, Qt::Alignment alignment);

struct Slot {
    enum class Kind { Fixed, Natural, Flex };
    BlockPtr block;
    Kind kind = Kind::Flex;
    double value = 1; // points for Fixed, share for Flex
};
inline Slot fixed(double width, BlockPtr b)
{
    return { std::move(b), Slot::Kind::Fixed, width };
}
inline Slot natural(BlockPtr b)
{
    return { std::move(b), Slot::Kind::Natural, 0 };
}
inline Slot flex(double share, BlockPtr b)
{
    return { std::move(b), Slot::Kind::Flex, share };
}
/// Horizontal space in a row.
inline Slot space(double width)
{
    return fixed(width, gap(0));
}

enum class Cross { Top, Center, Bottom, Stretch };
/// Fixed slots take their width, natural ones what they need (never more
/// than is left), flex ones share the rest by their shares.
BlockPtr row(QList<Slot> parts, Cross cross = Cross::Top);

struct BoxStyle {
    QBrush fill = Qt::NoBrush; // a colour or a gradient in ObjectBoundingMode
    QColor borderColor = Qt::black;
    double borderWidth = 0;
    QList<qreal> dash; // dash and gap lengths in points; empty: solid
    double radius = 0; // -1: fully rounded ends (a pill)
    double opacity = 1;
    /// Above and below the content at the document's spacing.
    Paged::Padding padding = Paged::Padding::all(0);
    std::optional<double> width; // natural width of the box
    std::optional<double> height; // fixed height of the box
    bool clip = false; // clip the child to the box's shape
    Qt::Alignment childAlignment = Qt::AlignLeft | Qt::AlignTop; // for a fixed-size box
    /// Rules on single sides instead of a full border: top and bottom.
    double topRule = 0;
    double bottomRule = 0;
};
BlockPtr box(BlockPtr child, const BoxStyle &style);

/// Paints `block` at the cursor from `x` across `width`, on a new page when
/// it does not fit the rest of this one, and advances the cursor.
void flowBlock(PagedDocument &doc, const BlockPtr &block, double x, double width);
/// Vertical space at the document's spacing; at the top of a continued page it is left out.
void flowGap(PagedDocument &doc, double height);

} // namespace Invoice
