#pragma once

#include "invoice_blocks.h"
#include "invoice_design.h"
#include "invoice_layout.h"

#include <QBrush>
#include <QColor>
#include <QMarginsF>
#include <QString>

#include <functional>

class QrMatrix;
struct InvoiceData;

/// Pieces that several of the invoice designs draw alike, each design passing
/// its own colours, sizes and texts.
namespace Invoice
{

/// A box style with a 1-point border of `color`, corners of `radius` points
/// and `padding` points inside: the frames of the information boxes and panels.
BoxStyle framed(const QColor &color, double radius = 0, double padding = 0);

/// The top of every design: the shop at the left and the invoice title at
/// the right at its natural width, 6 mm apart.
BlockPtr headerRow(BlockPtr shop, BlockPtr title);

/// `mark`, `markWidth` points wide, with `content` beside it, `between`
/// points apart and centred on each other: the shop's logo and its name.
BlockPtr markBeside(BlockPtr mark, double markWidth, BlockPtr content, double between = Paged::mm(4));

/// The shop's address and its meta line in `textStyle` at `opacity`, each
/// left out when the shop gave none.
BlockPtr shopLines(const InvoiceData &data, const Paged::TextStyle &textStyle, double opacity = 1);

/// The small caption over the invoice title, at the right, 2 points between letters.
BlockPtr titleKicker(const QString &label, const Paged::TextStyle &textStyle, double opacity = 1);

/// A text on a filled chip at the right of its column: the invoice number under the title.
BlockPtr rightChip(const QString &label, const Paged::TextStyle &textStyle, const QColor &fill, double radius,
    const Paged::Padding &padding);

/// Who the bill is for: `caption`, `gapBelow` points, the customer's name,
/// then `phoneLabel` and the phone when the bill has one.
BlockPtr customerColumn(const InvoiceData &data, BlockPtr caption, double gapBelow, const Paged::TextStyle &nameStyle,
    const QString &phoneLabel, const Paged::TextStyle &phoneStyle);

/// `cells` side by side in one row as tall as its tallest, a 1-point rule of
/// `ruleColor` between each two, `before` and `after` points of space on
/// either side of each rule.
BlockPtr dividedRow(const QList<Slot> &cells, const QColor &ruleColor, double before = 0, double after = 0);

/// `caption`, `gapBelow` points, then `body` stacked, inside a box of `frame`.
BlockPtr captionedBox(BlockPtr caption, double gapBelow, QList<BlockPtr> body, const BoxStyle &frame);

/// A heading over a note in a smaller style: the caption beside a QR code.
BlockPtr headedNote(const QString &heading, const Paged::TextStyle &headingStyle, const QString &note,
    const Paged::TextStyle &noteStyle);

/// The bill's QR code `code` in a frame `frameSize` points square with
/// `caption` 4 mm to its right, centred on each other.
BlockPtr qrWithCaption(const QrMatrix &code, double frameSize, double qrSize, const BoxStyle &frame, BlockPtr caption);

/// `left` taking what `totals` leaves, `totals` `totalsWidth` points wide
/// at the right, `between` points apart: the band under the items table.
BlockPtr besideTotals(BlockPtr left, double between, double totalsWidth, BlockPtr totals);

/// The last line of a design: `label` in bold, centred, `letterSpacing` points between letters.
BlockPtr farewellLine(const QString &label, double size, const QColor &color, double letterSpacing);

/// The part of designs 2 to 5 that follows the items table: the band under
/// it, the closing block and the farewell line, with the space between them.
void flowFoot(PagedDocument &doc, double x, double width, const BlockPtr &lower, const BlockPtr &closing,
    const BlockPtr &farewell);

/// A design on pages with `margins`, in the invoice font, drawn by `body`.
InvoiceDesign designOf(const QMarginsF &margins, PagedDocument::Body body);
/// A body that flows `draw` across the page's content width.
PagedDocument::Body acrossContent(std::function<void(PagedDocument &doc, double x, double width)> draw);

/// Continued pages start `top` points below their content's top edge: for
/// designs without a page margin, so no row prints at the paper's edge.
void continuePagesBelow(PagedDocument &doc, double top);

/// The date, time and payment rows of designs 1 and 2, the payment method
/// on a stamp of `stamp` in `methodStyle`.
BlockPtr whenAndHow(const InvoiceData &data, const QColor &labelColor, const Paged::TextStyle &methodStyle,
    double methodLetterSpacing, const BoxStyle &stamp);

/// A filled strip as wide as its slot and as tall as the row it stands in:
/// the divider between the columns of a `Cross::Stretch` row.
///
///   row({flex(3, billed), fixed(1, divider(rule)), flex(2, dates)}, Cross::Stretch)
BlockPtr divider(const QColor &color);

/// A square (or, with a radius of half the size, a disc) of `size` points
/// holding one centred text: the shop marks and the "Rx" badge.
BlockPtr badge(
    const QColor &fill, double size, double radius, const QString &glyph, double glyphSize, const QColor &glyphColor);

/// A fixed-size frame holding the bill's QR code of `qrSize` points at its centre.
BlockPtr qrFrame(const QrMatrix &code, double frameSize, double qrSize, const BoxStyle &frame);

/// A label with a 1-point rule along its top, 1 mm above the text, as wide as
/// the label and placed by `alignment`: the signing line.
BlockPtr signingLine(const QString &label, const Paged::TextStyle &style, const QColor &lineColor,
    Qt::Alignment alignment = Qt::AlignHCenter);

/// A box whose top corners only are rounded (the title band of a summary
/// panel that sits inside a rounded frame).
BlockPtr topRoundedBand(BlockPtr child, const QColor &fill, double radius, const Paged::Padding &padding);

/// `child` with `style.padding` around it and a `barWidth`-point bar of
/// `barColor` along its left edge, over `style.fill`.
BlockPtr leftBarBox(BlockPtr child, const QColor &barColor, double barWidth, const BoxStyle &style);

/// A label at the left and a value at the right, both vertically centred.
BlockPtr labelValue(const QString &label, const Paged::TextStyle &labelStyle, const QString &value,
    const Paged::TextStyle &valueStyle, double letterSpacing = 0);

/// A `kvRow` for narrow columns whose value is free text (the shop's name):
/// the label keeps its width and the value wraps at the right, where
/// `kvRow` would squeeze the label to a letter a line.
BlockPtr kvRowWrapping(const QString &label, const QString &value, const QColor &labelColor, bool bold, double fontSize,
    const QColor &valueColor);

/// The discount as the designs that always print the row show it:
/// 50 -> "-Rs. 50.00", 0 -> "Rs. 0.00".
QString discountText(double discount);
/// "3 Items", "1 Item", "0 Items".
QString itemCountText(qsizetype lines);
/// "Phone: " and the shop phone, or "Phone: —" without one.
QString shopPhoneText(const QString &mobileNumber);

/// The closing block of the designs 2 and 3: a rule along the top, space
/// under it, then `notes` at the left and the signature column `sign`,
/// `signWidth` points wide, at the right, 8 mm apart.
BlockPtr closingBlock(BlockPtr notes, BlockPtr sign, double signWidth, const QColor &ruleColor, double spaceUnderRule);

/// The signature column: "For <shop>", a gap, then the signing line, centred.
BlockPtr signatureColumn(const QString &forText, const Paged::TextStyle &forStyle, double gapHeight,
    const QString &signLabel, const Paged::TextStyle &signStyle, const QColor &lineColor);

/// The payment rows of designs 3 to 5: subtotal, the two taxes, discount,
/// the grand total band, paid, and the balance due on its own fill.
struct SummaryRowsStyle {
    QColor labelColor;
    QString paidLabel;
    BlockPtr grandTotal; // the design's own GRAND TOTAL band
    QBrush balanceFill; // a colour or a gradient in ObjectBoundingMode
    double balancePadding = 0;
    double balanceTextSize = 11;
};
BlockPtr summaryRows(const InvoiceData &data, const SummaryRowsStyle &style);

/// The payment summary of designs 4 and 5: a bordered rounded panel
/// with a title band across its top and the rows under it.
struct SummaryPanelStyle {
    SummaryRowsStyle rows;
    QColor frameColor;
    double frameRadius = 0;
    QColor bandFill;
    double bandPadding = 0;
    QString title;
    double titleLetterSpacing = 0;
};
BlockPtr summaryPanel(const InvoiceData &data, const SummaryPanelStyle &style);

/// "GRAND TOTAL" and the bill's grand total, the one at the left, the other at the right.
BlockPtr grandTotalRow(const InvoiceData &data, const Paged::TextStyle &labelStyle, const Paged::TextStyle &valueStyle,
    double letterSpacing = 0);

/// The footer band of designs 4 and 5: a rule along its top, 3.5 mm under it,
/// then terms, contact and a centred authorisation column side by side.
struct FooterBandStyle {
    QColor ruleColor;
    Paged::TextStyle caption;
    Paged::TextStyle note;
    QString termsCaption;
    QString contactCaption;
    double signGap = 0; // space between "AUTHORISATION" and the signing line
    Paged::TextStyle signStyle;
    QColor signLineColor;
    QList<double> shares = { 1, 1, 1 }; // of terms, contact and authorisation
    double captionLetterSpacing = 1;
};
BlockPtr footerBand(const InvoiceData &data, const FooterBandStyle &style);

} // namespace Invoice
