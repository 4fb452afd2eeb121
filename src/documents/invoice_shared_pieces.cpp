/*
 * Composes the larger parts of an invoice, such as header rows, customer details, totals,
 * signatures and footers, from the basic row, column, box and text blocks. Most functions only
 * build a tree of blocks and draw nothing; measuring and painting happen later, when flowBlock
 * walks the tree. Optional parts are passed to column() as nullptr, which drops them. Small
 * builders feed the larger ones: divider() serves dividedRow() and leftBarBox(), while
 * labelValue() and summaryRows() end up inside summaryPanel(). TopRoundedBand is the one block
 * type defined here, because its outline rounds only two corners.
 */
#include "invoice_shared_pieces.h"

#include "invoice_data.h"
#include "invoice_qr.h"
#include "invoice_text.h"
#include "qr_code.h"

#include <QPainterPath>

#include <algorithm>

namespace Invoice
{

namespace
{

using Paged::mm;

// A filled band with round top corners and a square bottom edge, so that it can sit flush on the
// content below it. It does not override space(), so its whole height, padding included, counts as
// solid when the document's spacing is tightened. The child must not be null.
class TopRoundedBand final : public Block
{
public:
    TopRoundedBand(BlockPtr child, QColor fill, double radius, Paged::Padding padding)
        : _child(std::move(child))
        , _fill(std::move(fill))
        , _radius(radius)
        , _padding(padding)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        return _child->naturalWidth(doc) + _padding.left + _padding.right;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        return _child->height(doc, _inner(width)) + _padding.top + _padding.bottom;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        // The radius is held to half the shorter side so the two arcs cannot overlap: a band 20
        // tall with radius 14 uses 10. A negative radius becomes 0, which leaves square corners.
        const double r = std::clamp(_radius, 0.0, std::min(rect.width(), rect.height()) / 2);
        QPainterPath path;
        path.moveTo(rect.left(), rect.bottom());
        path.lineTo(rect.left(), rect.top() + r);
        // Qt measures arc angles counter-clockwise from three o'clock, so a sweep of -90 runs
        // clockwise: this arc goes from the left side (180) up to the top (90), and the second one
        // from the top (90) to the right side (0).
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
        path.lineTo(rect.right() - r, rect.top());
        path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(rect.right(), rect.bottom());
        path.closeSubpath();
        QPainter &p = doc.painter();
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(_fill);
        p.drawPath(path);
        // The painter is restored before the child paints, so the missing pen and the band's brush
        // do not carry over into it.
        p.restore();
        _child->paint(doc,
            QRectF(rect.left() + _padding.left, rect.top() + _padding.top, _inner(rect.width()),
                rect.height() - _padding.top - _padding.bottom));
    }

private:
    // Used by both height() and paint(), so the child is measured and painted at the same width. A
    // band narrower than its side padding gives 0, not a negative width.
    double _inner(double width) const { return std::max(0.0, width - _padding.left - _padding.right); }

    BlockPtr _child;
    QColor _fill;
    double _radius;
    Paged::Padding _padding;
};

BoxStyle padded(const Paged::Padding &padding)
{
    BoxStyle s;
    s.padding = padding;
    return s;
}

} // namespace

InvoiceDesign designOf(const QMarginsF &margins, PagedDocument::Body body)
{
    InvoiceDesign design;
    design.setup.margins = margins;
    // fontFamilies() has to return at least one entry, since first() may not be called on an empty
    // list.
    design.setup.fontFamily = fontFamilies().first();
    design.body = std::move(body);
    return design;
}

PagedDocument::Body acrossContent(std::function<void(PagedDocument &doc, double x, double width)> draw)
{
    // The content rectangle is read each time the body runs, not when it is built, so the drawing
    // follows the document it is given. The drawing function is moved into the closure because the
    // body outlives this call.
    return [draw = std::move(draw)](
               PagedDocument &doc) { draw(doc, doc.contentRect().left(), doc.contentRect().width()); };
}

BoxStyle framed(const QColor &color, double radius, double padding)
{
    BoxStyle s;
    s.borderColor = color;
    s.borderWidth = 1;
    s.radius = radius;
    s.padding = Paged::Padding::all(padding);
    return s;
}

BlockPtr headerRow(BlockPtr shop, BlockPtr title)
{
    // The title is measured first and the shop column gets what remains, so a long title narrows
    // the shop's text instead of being squeezed by it.
    return row({ flex(1, std::move(shop)), space(mm(6)), natural(std::move(title)) });
}

BlockPtr markBeside(BlockPtr mark, double markWidth, BlockPtr content, double between)
{
    return row({ fixed(markWidth, std::move(mark)), space(between), flex(1, std::move(content)) }, Cross::Center);
}

BlockPtr shopLines(const InvoiceData &data, const Paged::TextStyle &textStyle, double opacity)
{
    const QString meta = InvoiceText::metaLine(data.mobileNumber, data.gstin, data.licenseNumber);
    // Either line may be missing. With both empty the column has no children and takes no height.
    return column({ data.address.isEmpty() ? nullptr : text(data.address, textStyle, 0, opacity),
        meta.isEmpty() ? nullptr : text(meta, textStyle, 0, opacity) });
}

BlockPtr titleKicker(const QString &label, const Paged::TextStyle &textStyle, double opacity)
{
    Paged::TextStyle right = textStyle;
    // Right alignment works inside the rectangle the text is given, so the label reaches the right
    // edge even where a column gives it more width than it needs.
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    return text(label, right, 2, opacity);
}

BlockPtr rightChip(const QString &label, const Paged::TextStyle &textStyle, const QColor &fill, double radius,
    const Paged::Padding &padding)
{
    BoxStyle chip;
    chip.fill = fill;
    chip.radius = radius;
    chip.padding = padding;
    // aligned() holds the chip to its natural width; placed straight into a column, the box would
    // be given the full width and its fill would run across it.
    return aligned(box(text(label, textStyle), chip), Qt::AlignRight);
}

BlockPtr customerColumn(const InvoiceData &data, BlockPtr caption, double gapBelow, const Paged::TextStyle &nameStyle,
    const QString &phoneLabel, const Paged::TextStyle &phoneStyle)
{
    const SaleInvoice &inv = data.invoice;
    // The name is added even when it is empty, while the caption, the gap and the phone line can
    // each be left out.
    return column({ std::move(caption), gapBelow > 0 ? gap(gapBelow) : nullptr, text(inv.customerName, nameStyle),
        inv.customerPhone.isEmpty() ? nullptr : text(phoneLabel + inv.customerPhone, phoneStyle) });
}

BlockPtr dividedRow(const QList<Slot> &cells, const QColor &ruleColor, double before, double after)
{
    QList<Slot> parts;
    // Rules go only between cells, so there is one fewer than there are cells. Three cells with
    // space on both sides of each rule make 3 + 2 * 3 = 9 slots.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            if (before > 0)
                parts.append(space(before));
            parts.append(fixed(1, divider(ruleColor)));
            if (after > 0)
                parts.append(space(after));
        }
        parts.append(cells.at(i));
    }
    // Stretch is required here: a divider has no height of its own, and with the other settings it
    // would be painted zero points tall.
    return row(parts, Cross::Stretch);
}

BlockPtr captionedBox(BlockPtr caption, double gapBelow, QList<BlockPtr> body, const BoxStyle &frame)
{
    // Prepended in reverse: the gap goes in first and the caption then lands in front of it,
    // giving caption, gap, body.
    body.prepend(gap(gapBelow));
    body.prepend(std::move(caption));
    return box(column(std::move(body)), frame);
}

BlockPtr headedNote(const QString &heading, const Paged::TextStyle &headingStyle, const QString &note,
    const Paged::TextStyle &noteStyle)
{
    return column({ text(heading, headingStyle), text(note, noteStyle) });
}

BlockPtr qrWithCaption(const QrMatrix &code, double frameSize, double qrSize, const BoxStyle &frame, BlockPtr caption)
{
    // The frame takes what its code needs; the caption the rest of the row.
    return row(
        { natural(qrFrame(code, frameSize, qrSize, frame)), space(mm(4)), flex(1, std::move(caption)) }, Cross::Center);
}

BlockPtr besideTotals(BlockPtr left, double between, double totalsWidth, BlockPtr totals)
{
    // The totals keep their fixed width whatever the left part holds; only the left part gives way
    // on a narrow page, down to zero width.
    return row({ flex(1, std::move(left)), space(between), fixed(totalsWidth, std::move(totals)) });
}

BlockPtr farewellLine(const QString &label, double size, const QColor &color, double letterSpacing)
{
    return text(label, style(size, color, true, Qt::AlignHCenter | Qt::AlignTop), letterSpacing);
}

void flowFoot(PagedDocument &doc, double x, double width, const BlockPtr &lower, const BlockPtr &closing,
    const BlockPtr &farewell)
{
    // The three blocks are flowed one by one, so a page can break between them but does not split
    // any of them. flowGap cuts each gap to the room left, so a gap alone does not overrun the
    // page.
    flowGap(doc, mm(6));
    flowBlock(doc, lower, x, width);
    flowGap(doc, mm(8));
    flowBlock(doc, closing, x, width);
    flowGap(doc, mm(5));
    flowBlock(doc, farewell, x, width);
}

void continuePagesBelow(PagedDocument &doc, double top)
{
    // The header callback is kept by the document and runs after this function has returned, so
    // top is captured by value. Page index 0 is the first page and starts without the extra space.
    doc.setPageHeader([top](PagedDocument &doc, const PagedDocument::PageInfo &info) {
        if (info.index > 0)
            doc.advance(top);
    });
}

BlockPtr whenAndHow(const InvoiceData &data, const QColor &labelColor, const Paged::TextStyle &methodStyle,
    double methodLetterSpacing, const BoxStyle &stamp)
{
    const SaleInvoice &inv = data.invoice;
    // Built by hand instead of as a label and value row because the method sits in its own stamped
    // box. The 2 points above and below match the padding in kvRowWrapping().
    BlockPtr payment = box(
        row({ flex(1, text(QStringLiteral("Payment"), style(11.5, labelColor))),
                natural(
                    box(text(InvoiceText::paymentLabel(inv.paymentMethod), methodStyle, methodLetterSpacing), stamp)) },
            Cross::Center),
        padded(Paged::Padding { 0, 2, 0, 2 }));
    // Date and time are both taken from the one saleDate value.
    return column({ kvRow(QStringLiteral("Date"), InvoiceText::date(inv.saleDate), labelColor, false, 11.5),
        kvRow(QStringLiteral("Time"), InvoiceText::time(inv.saleDate), labelColor, false, 11.5), payment });
}

// A filled box around an empty gap, with no size of its own in either direction. It shows only
// where the parent supplies both, as a fixed slot in a stretched row does.
BlockPtr divider(const QColor &color)
{
    BoxStyle line;
    line.fill = color;
    return box(gap(0), line);
}

BlockPtr badge(
    const QColor &fill, double size, double radius, const QString &glyph, double glyphSize, const QColor &glyphColor)
{
    BoxStyle mark;
    mark.fill = fill;
    mark.radius = radius;
    // Width and height are both fixed, so the mark stays square whatever the glyph measures; a
    // radius of half the size, such as 15 for 30, makes it a circle.
    mark.width = size;
    mark.height = size;
    mark.childAlignment = Qt::AlignCenter;
    return box(text(glyph, style(glyphSize, glyphColor, true, Qt::AlignHCenter | Qt::AlignTop)), mark);
}

BlockPtr qrFrame(const QrMatrix &code, double frameSize, double qrSize, const BoxStyle &frame)
{
    // A long bill's code has many more modules: it grows, frame and all,
    // until each module is large enough for a phone at the counter.
    BoxStyle s = frame;
    // frameSize sets only the padding, replacing whatever the frame style had: 100 around a code
    // of 90 leaves 5 on each side. Fixing the box's width or height here would stop the frame from
    // growing with its code. frameSize should not be smaller than qrSize, or the padding turns
    // negative.
    s.padding = Paged::Padding::all((frameSize - qrSize) / 2);
    return box(qrCode(code, qrSize), s);
}

BlockPtr signingLine(
    const QString &label, const Paged::TextStyle &textStyle, const QColor &lineColor, Qt::Alignment alignment)
{
    BoxStyle line;
    line.borderColor = lineColor;
    line.topRule = 1;
    // The first point leaves room for the rule itself, and mm(1) is the clear space between it and
    // the label.
    line.padding = Paged::Padding { 0, 1 + mm(1), 0, 0 };
    Paged::TextStyle s = textStyle;
    // Only the horizontal part is taken from the caller, as the label always hangs from the top,
    // just under the rule. The full alignment then places the whole box within the width given.
    s.alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    return aligned(box(text(label, s), line), alignment);
}

BlockPtr topRoundedBand(BlockPtr child, const QColor &fill, double radius, const Paged::Padding &padding)
{
    return std::make_shared<TopRoundedBand>(std::move(child), fill, radius, padding);
}

BlockPtr leftBarBox(BlockPtr child, const QColor &barColor, double barWidth, const BoxStyle &style)
{
    BoxStyle outer = style;
    // The padding moves from the outer box to the inner one, otherwise the bar would be inset from
    // the edge. The bar's width is taken off the left padding so the text stays put: 10 with a bar
    // of 3 leaves 7, and the content still starts at 10. A bar wider than the padding leaves 0.
    outer.padding = Paged::Padding::all(0);
    return box(row({ fixed(barWidth, divider(barColor)),
                       flex(1,
                           box(std::move(child),
                               padded(Paged::Padding { std::max(0.0, style.padding.left - barWidth), style.padding.top,
                                   style.padding.right, style.padding.bottom }))) },
                   Cross::Stretch),
        outer);
}

BlockPtr labelValue(const QString &label, const Paged::TextStyle &labelStyle, const QString &value,
    const Paged::TextStyle &valueStyle, double letterSpacing)
{
    // The letter spacing argument goes to the label alone. The label's natural slot is measured
    // first, and the value is fitted into what remains.
    Paged::TextStyle right = valueStyle.asOneLine();
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    // Neither the caption nor the figure breaks. The large figure gives way by
    // size, not the small caption: a caption shrunk beside a total in thousands
    // was too small to read and no longer shared the figure's line.
    return row(
        { natural(text(label, labelStyle.asOneLine(), letterSpacing)), space(mm(2)), flex(1, text(value, right)) },
        Cross::Center);
}

BlockPtr kvRowWrapping(const QString &label, const QString &value, const QColor &labelColor, bool bold, double fontSize,
    const QColor &valueColor)
{
    // Unlike labelValue(), the styles here are not limited to one line, so a long value wraps
    // within the width the label leaves and the row grows taller.
    return box(row({ natural(text(label, style(fontSize, labelColor))), space(6),
                       flex(1, text(value, style(fontSize, valueColor, bold, Qt::AlignRight | Qt::AlignTop))) },
                   Cross::Center),
        padded(Paged::Padding { 0, 2, 0, 2 }));
}

QString discountText(double discount)
{
    // Zero and negative discounts both show as plain zero, so no minus sign appears without an
    // actual discount.
    return discount > 0 ? QStringLiteral("-") + InvoiceText::money(discount) : InvoiceText::money(0);
}

QString itemCountText(qsizetype lines)
{
    // Only exactly one line takes the singular; 0 gives "0 Items".
    return QString::number(lines) + (lines == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
}

QString shopPhoneText(const QString &mobileNumber)
{
    return QStringLiteral("Phone: ") + (mobileNumber.isEmpty() ? QStringLiteral("—") : mobileNumber);
}

BlockPtr closingBlock(BlockPtr notes, BlockPtr sign, double signWidth, const QColor &ruleColor, double spaceUnderRule)
{
    BoxStyle block;
    block.borderColor = ruleColor;
    block.topRule = 1;
    // The extra point is the thickness of the top rule, so spaceUnderRule is the clear distance
    // below it.
    block.padding = Paged::Padding { 0, 1 + spaceUnderRule, 0, 0 };
    return box(row({ flex(1, std::move(notes)), space(mm(8)), fixed(signWidth, std::move(sign)) }), block);
}

BlockPtr signatureColumn(const QString &forText, const Paged::TextStyle &forStyle, double gapHeight,
    const QString &signLabel, const Paged::TextStyle &signStyle, const QColor &lineColor)
{
    Paged::TextStyle centred = forStyle;
    centred.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The gap is the room to sign in, and it shrinks with the document's spacing: 30 points become
    // 12 at kLeastSpacing.
    return column({ text(forText, centred), gap(gapHeight), signingLine(signLabel, signStyle, lineColor) });
}

BlockPtr summaryRows(const InvoiceData &data, const SummaryRowsStyle &s)
{
    const SaleInvoice &inv = data.invoice;
    const InvoiceText::TaxHalves tax = InvoiceText::taxHalves(inv.gstAmount);
    // Captures the style by reference, which holds because the lambda is used only within this
    // call.
    auto plain
        = [&s](const QString &label, const QString &value) { return kvRow(label, value, s.labelColor, true, 11); };

    BoxStyle balance;
    balance.fill = s.balanceFill;
    balance.radius = 6;
    balance.padding = Paged::Padding::all(s.balancePadding);
    const Paged::TextStyle white = style(s.balanceTextSize, Qt::white, true);
    // The order here is the order on the page. The grand total arrives as a finished block so each
    // design can style its own; if it is null, column() drops it and the gaps on both sides
    // remain.
    return column({
        plain(QStringLiteral("Subtotal"), InvoiceText::money(inv.subtotal)),
        plain(QStringLiteral("CGST"), InvoiceText::money(tax.cgst)),
        plain(QStringLiteral("SGST"), InvoiceText::money(tax.sgst)),
        plain(QStringLiteral("Discount"), discountText(inv.discount)),
        gap(mm(2.5)),
        s.grandTotal,
        gap(mm(2.5)),
        plain(s.paidLabel, InvoiceText::money(inv.paidAmount)),
        gap(mm(2.5)),
        box(labelValue(QStringLiteral("Balance Due"), white, InvoiceText::money(inv.dueAmount), white), balance),
    });
}

BlockPtr summaryPanel(const InvoiceData &data, const SummaryPanelStyle &s)
{
    BoxStyle frame;
    frame.borderColor = s.frameColor;
    frame.borderWidth = 1;
    frame.radius = s.frameRadius;
    // The band sits inside the 1-point frame, so its corners follow the frame's inner edge.
    frame.padding = Paged::Padding::all(1);
    // The corner radius is one less than the frame's to run parallel with it: 8 outside gives 7
    // inside. A square frame gives -1, which the band clamps to 0.
    const BlockPtr band = topRoundedBand(text(s.title, style(10, Qt::white, true), s.titleLetterSpacing), s.bandFill,
        s.frameRadius - 1, Paged::Padding::all(s.bandPadding));
    // The frame already pads by 1 point, so taking 1 off here puts the rows exactly mm(4) from the
    // panel's outer edge.
    return box(column({ band, box(summaryRows(data, s.rows), padded(Paged::Padding::all(mm(4) - 1))) }), frame);
}

BlockPtr grandTotalRow(const InvoiceData &data, const Paged::TextStyle &labelStyle, const Paged::TextStyle &valueStyle,
    double letterSpacing)
{
    return labelValue(QStringLiteral("GRAND TOTAL"), labelStyle, InvoiceText::money(data.invoice.grandTotal),
        valueStyle, letterSpacing);
}

BlockPtr footerBand(const InvoiceData &data, const FooterBandStyle &s)
{
    // Copies the caption style before changing its alignment, so the shared style stays as it was
    // for the other two columns.
    auto caption = [&s](const QString &t, Qt::Alignment a = Qt::AlignLeft) {
        Paged::TextStyle c = s.caption;
        c.alignment = a | Qt::AlignTop;
        return text(t, c, s.captionLetterSpacing);
    };
    const BlockPtr terms = column({ caption(s.termsCaption),
        text(QStringLiteral("Medicines once sold are not returnable unless damaged or expired."), s.note) });
    const BlockPtr contact = column({ caption(s.contactCaption), text(shopPhoneText(data.mobileNumber), s.note) });
    const BlockPtr sign = column({ caption(QStringLiteral("AUTHORISATION"), Qt::AlignHCenter), gap(s.signGap),
        signingLine(QStringLiteral("Authorised Signatory"), s.signStyle, s.signLineColor) });
    // The row below reads three shares by index, so a list of any other length is replaced by
    // equal thirds. Shares of 2, 1, 1 over 400 points left after the gaps give 200, 100 and 100.
    const QList<double> shares = s.shares.size() == 3 ? s.shares : QList<double> { 1, 1, 1 };

    BoxStyle band;
    band.borderColor = s.ruleColor;
    band.topRule = 1;
    // As in closingBlock(), the first point is taken up by the rule and the rest is clear space
    // above the columns.
    band.padding = Paged::Padding { 0, 1 + mm(3.5), 0, 0 };
    return box(
        row({ flex(shares[0], terms), space(mm(6)), flex(shares[1], contact), space(mm(6)), flex(shares[2], sign) }),
        band);
}

} // namespace Invoice
