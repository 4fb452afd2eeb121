#include "report_catalogue.h"

namespace ReportCatalogue
{

const QList<ReportCatalogueEntry> &entries()
{
    // The icon font carries one form of each glyph; selection shows in colour and weight.
    static const QList<ReportCatalogueEntry> list {
        { QStringLiteral("Collection"), QStringLiteral("Expected vs collected"), 0xe850 },
        { QStringLiteral("Due List"), QStringLiteral("Who still has to pay"), 0xf1bb },
        { QStringLiteral("Doctor Performance"), QStringLiteral("Bookings & revenue per doctor"), 0xf20c },
        { QStringLiteral("Daily Register"), QStringLiteral("Day-wise collection"), 0xebcc },
        { QStringLiteral("Booking Insights"), QStringLiteral("Channel \u2022 footfall \u2022 retention"), 0xf092 },
        { QStringLiteral("Sales Summary"), QStringLiteral("Bills \u2022 revenue \u2022 payments"), 0xf17e },
        { QStringLiteral("Sales Register"), QStringLiteral("Day-wise counter sales"), 0xef6e },
        { QStringLiteral("Top Medicines"), QStringLiteral("Best sellers by revenue"), 0xe550 },
        { QStringLiteral("Inventory Summary"), QStringLiteral("Stock value \u2022 categories"), 0xe1a1 },
        { QStringLiteral("Stock Alerts"), QStringLiteral("Low \u2022 out \u2022 expiring"), 0xf083 },
    };
    return list;
}

} // namespace ReportCatalogue
