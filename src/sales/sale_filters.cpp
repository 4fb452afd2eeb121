/*
 * Turns the filter set into a JSON object that leaves out filters still at their defaults.
 */
#include "sale_filters.h"

OrderedJson SaleFilters::toBody() const
{
    OrderedJson body = OrderedJson::object();
    // The pairs point at this object's own strings, so no text is copied before insertion.
    const std::pair<const char *, const QString *> texts[] = {
        {"date_from", &dateFrom}, {"date_to", &dateTo}, {"search", &search},  {"payment_method", &paymentMethod},
        {"status", &status},      {"customer", &customer}, {"sold_by", &soldBy},
    };
    for (const auto &[key, value] : texts) {
        if (!value->isEmpty())
            body.insert(QString::fromLatin1(key), *value);
    }
    // A negative limit counts as unset too.
    if (minTotal > 0)
        body.insert(QStringLiteral("min_total"), minTotal);
    if (maxTotal > 0)
        body.insert(QStringLiteral("max_total"), maxTotal);
    if (dueOnly)
        body.insert(QStringLiteral("due_only"), true);
    return body;
}
