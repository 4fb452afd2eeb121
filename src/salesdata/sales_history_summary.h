#pragma once

#include "payment_breakdown.h"
#include "sales_summary.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

/// The bill history's totals for its filters.
struct SalesHistorySummary
{
    /// Read from the answer's own top-level keys.
    SalesSummary summary;
    /// Cancelled bills the backend counts for the same filters.
    int cancelled = 0;
    /// In the order sent; entries that are not objects are skipped.
    QList<PaymentBreakdown> byPayment;
    /// The values the "sold_by" filter can take; entries that are not texts are skipped.
    QStringList soldByOptions;

    /// Throws Sales::SaleReadError when a payment entry's method is not a text.
    static SalesHistorySummary fromJson(const QJsonObject &o);
};
