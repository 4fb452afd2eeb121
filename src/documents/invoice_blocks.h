#pragma once

#include "invoice_layout.h"

#include <QColor>
#include <QString>

struct InvoiceData;
class QrMatrix;

/// The pieces every invoice design shares, each design passing its own
/// colours and sizes.
namespace Invoice
{

/// Text at the right of its place, from the top: the designs' right-hand columns.
inline constexpr Qt::Alignment kRightTop = Qt::AlignRight | Qt::AlignTop;

/// A text style of the invoice font: `size` points, weight and colour.
Paged::TextStyle style(
    double size, const QColor &color, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

/// Label at the left, value at the right, vertically centred, 2 points above and below.
BlockPtr kvRow(const QString &label, const QString &value, const QColor &labelColor, bool bold = false,
    double fontSize = 11, const QColor &valueColor = Qt::black);

/// The shop mark: a filled square with rounded corners and a white bold "+".
BlockPtr logoBox(const QColor &fill, double radius = 12, double size = 46);

/// The QR code of the bill, `size` points square (the payload, or the
/// invoice number when the payload is too long), black on no background.
BlockPtr qrBox(const InvoiceData &data, double size);
/// `symbol` as a block `size` points square.
BlockPtr qrBox(const QrMatrix &symbol, double size);

/// The blank modules around an A4 invoice's code: a reader finds the code's
/// edge by them, whatever is printed beside it.
constexpr int kQrQuietModules = 4;
/// The least side of a QR module on an A4 invoice, in points: three dots at
/// 200 dots an inch, as a phone camera sees the page at the counter.
constexpr double kLeastQrModule = 1.08;

/// `symbol` with its quiet zone as a square block at least `leastSide` points
/// wide, and wider where its modules would be smaller than kLeastQrModule on
/// the page (a long bill's code, a bill drawn smaller to keep to one sheet).
/// Each module is painted a whole number of the device's dots wide, on its
/// dot grid, which is also that of a 200 dpi image of the page, so no module
/// is smeared into its neighbours.
BlockPtr qrCode(const QrMatrix &symbol, double leastSide);
/// The side on paper, in points, of `symbol` at the least module size,
/// quiet zone included: what a bill's code keeps whatever the page's scale.
double qrSideOnPaper(const QrMatrix &symbol);

} // namespace Invoice
