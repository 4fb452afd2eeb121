#pragma once

#include "invoice_design.h"

struct InvoiceData;

namespace Invoice {

InvoiceDesign design4(const InvoiceData &data);

} // namespace Invoice
