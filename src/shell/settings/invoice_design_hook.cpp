/*
 * Keeps one process-wide hook in a function-local static, created empty on first access.
 */
#include "invoice_design_hook.h"

namespace
{
InvoiceDesignHook &registered()
{
    static InvoiceDesignHook hook;
    return hook;
}
} // namespace

void setInvoiceDesignHook(InvoiceDesignHook hook)
{
    registered() = std::move(hook);
}

const InvoiceDesignHook &invoiceDesignHook()
{
    return registered();
}
