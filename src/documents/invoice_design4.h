/*
 * Declares the builder of the invoice layout with the side bar.
 */
#pragma once

#include "invoice_design.h"

class QrMatrix;
struct InvoiceData;

namespace Invoice
{

InvoiceDesign design4(const InvoiceData &data, const QrMatrix &code);

} // namespace Invoice
