/*
 * Builds the fixed table of invoice designs on the first call and returns a const reference to
 * that one static list, so callers share it without copying and cannot change it.
 */
#include "invoice_design_names.h"

const QList<InvoiceDesignName> &InvoiceDesignNames::all()
{
    static const QList<InvoiceDesignName> designs {
        { 1, QStringLiteral("Classic Green"), QStringLiteral("Soft green boxes, rounded table") },
        { 2, QStringLiteral("Classic Mono"), QStringLiteral("Bold black & white, stamp style") },
        { 3, QStringLiteral("Minimal Green"), QStringLiteral("Clean green strip layout") },
        { 4, QStringLiteral("Side Accent"), QStringLiteral("Green side bar + status bar") },
        { 5, QStringLiteral("Blue Hero"), QStringLiteral("Gradient blue header") },
    };
    return designs;
}
