#pragma once

#include "invoice_design.h"

#include <QSizeF>

struct InvoiceData;

/// The bill as a counter receipt for a thermal roll printer: one column as
/// long as its content, on a page as wide as the roll. The same data as the
/// A4 designs (shop, bill, lines, totals, amount in words, QR code), drawn in
/// black only, since a thermal head prints nothing else.
namespace Receipt {

enum class Roll { mm80, mm58 };

/// The roll's paper width and the width its head prints across, in mm:
/// 80 mm paper prints 72 mm, 58 mm paper 48 mm.
double paperWidthMm(Roll roll);
double printableWidthMm(Roll roll);

/// The receipt of the bill on `roll`. Its page is as tall as the content
/// (measured once here), so a bill never breaks across pages; only one too
/// long for any PDF page (over five metres of roll) continues on another.
InvoiceDesign build(const InvoiceData &data, Roll roll);

/// The page the print dialog opens on for `design`, in mm.
QSizeF pageMillimetres(const InvoiceDesign &design);

} // namespace Receipt
