/*
 * Makes design 2 available to the code that picks designs by number.
 */
#pragma once

#include "invoice_design.h"

struct InvoiceData;

namespace Invoice {

InvoiceDesign design2(const InvoiceData &data);

} // namespace Invoice
