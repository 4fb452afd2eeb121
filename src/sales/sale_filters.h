#pragma once

#include "ordered_json.h"

#include <QString>

/// The bill history's filter set; the empty text and 0 mean "not set".
struct SaleFilters
{
    /// YYYY-MM-DD or empty.
    QString dateFrom;
    QString dateTo;
    QString search;
    QString paymentMethod;
    QString status;
    QString customer;
    QString soldBy;
    double minTotal = 0;
    double maxTotal = 0;
    bool dueOnly = false;

    /// Only the keys whose filter is set, in a fixed order: the texts as they
    /// are, the amounts as reals, "due_only" as true (never as false).
    OrderedJson toBody() const;
};
