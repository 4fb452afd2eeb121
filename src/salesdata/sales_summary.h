#pragma once

#include <QJsonObject>

/// The sales totals of a set of bills (a period, or the bill history's filters).
struct SalesSummary
{
    int bills = 0;
    double revenue = 0;
    double gst = 0;
    double discount = 0;
    double collected = 0;
    double due = 0;
    int itemsSold = 0;

    /// Lenient: a missing or unreadable key gives 0; it never fails.
    static SalesSummary fromJson(const QJsonObject &o);
};
