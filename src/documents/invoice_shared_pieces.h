#pragma once

#include "invoice_blocks.h"
#include "invoice_layout.h"

#include <QBrush>
#include <QColor>
#include <QString>

struct InvoiceData;

/// Pieces that several of the designs 2 to 5 draw alike, each design passing
/// its own colours, sizes and texts.
namespace Invoice {

/// A filled strip as wide as its slot and as tall as the row it stands in:
/// the divider between the columns of a `Cross::Stretch` row.
///
///   row({flex(3, billed), fixed(1, divider(rule)), flex(2, dates)}, Cross::Stretch)
BlockPtr divider(const QColor &color);

/// A square (or, with a radius of half the size, a disc) of `size` points
/// holding one centred text: the shop marks and the "Rx" badge.
BlockPtr badge(const QColor &fill, double size, double radius, const QString &glyph, double glyphSize,
               const QColor &glyphColor);

/// A fixed-size frame holding the bill's QR code of `qrSize` points at its centre.
BlockPtr qrFrame(const InvoiceData &data, double frameSize, double qrSize, const BoxStyle &frame);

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
BlockPtr kvRowWrapping(const QString &label, const QString &value, const QColor &labelColor, bool bold,
                       double fontSize, const QColor &valueColor);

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
struct SummaryRowsStyle
{
    QColor labelColor;
    QString paidLabel;
    BlockPtr grandTotal;      // the design's own GRAND TOTAL band
    QBrush balanceFill;       // a colour or a gradient in ObjectBoundingMode
    double balancePadding = 0;
    double balanceTextSize = 11;
};
BlockPtr summaryRows(const InvoiceData &data, const SummaryRowsStyle &style);

/// The payment summary of designs 4 and 5: a bordered rounded panel
/// with a title band across its top and the rows under it.
struct SummaryPanelStyle : SummaryRowsStyle
{
    QColor frameColor;
    double frameRadius = 0;
    QColor bandFill;
    double bandPadding = 0;
    QString title;
    double titleLetterSpacing = 0;
};
BlockPtr summaryPanel(const InvoiceData &data, const SummaryPanelStyle &style);

/// The footer band of designs 4 and 5: a rule along its top, 3.5 mm under it,
/// then terms, contact and a centred authorisation column side by side.
struct FooterBandStyle
{
    QColor ruleColor;
    Paged::TextStyle caption;
    double captionLetterSpacing = 0;
    Paged::TextStyle note;
    QList<double> shares;      // three column shares
    QString termsCaption;
    QString contactCaption;
    double signGap = 0;        // space between "AUTHORISATION" and the signing line
    Paged::TextStyle signStyle;
    QColor signLineColor;
};
BlockPtr footerBand(const InvoiceData &data, const FooterBandStyle &style);

} // namespace Invoice
