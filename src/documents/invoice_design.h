#pragma once

#include "paged_document.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QrMatrix;
struct InvoiceData;

/// One invoice design for one bill: its page set-up and the drawing of its
/// content, ready to run on a PDF writer or a printer.
struct InvoiceDesign {
    PagedDocument::Setup setup;
    PagedDocument::Body body;
};

namespace Invoice
{

/// The design a number stands for: 2 to 5 give that design, any other number design 1.
int designNumber(int templateId);

/// The bill in design `templateId`. The data is copied; the result stands alone.
InvoiceDesign buildDesign(const InvoiceData &data, int templateId);
/// Draws the design onto the device; an error text when it cannot be drawn.
std::optional<QString> render(QPagedPaintDevice &device, const InvoiceDesign &design);
/// The design as PDF bytes; none (with `error` set) when it could not be drawn.
std::optional<QByteArray> toPdf(const InvoiceDesign &design, QString *error = nullptr);

InvoiceDesign design1(const InvoiceData &data, const QrMatrix &code);

} // namespace Invoice
