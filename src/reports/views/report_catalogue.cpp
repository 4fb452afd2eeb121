/*
 * Builds the fixed list of reports, each with a title, a subtitle and an icon glyph, and hands the
 * same list to every caller by reference.
 */
#include "report_catalogue.h"

#include "material_glyphs.h"

namespace ReportCatalogue
{

// An entry's position is its index: the header's constants and the ranges of readsBookings,
// readsSales and readsInventory are plain numbers over this order. Sales Summary, for example, is
// the sixth entry, so index 5, which is kSalesSummary and the first index readsSales accepts.
// Moving or inserting an entry means changing those numbers with it, and kCount must stay equal to
// the length of the list.
const QList<ReportCatalogueEntry> &entries()
{
    // The icon font carries one form of each glyph; selection shows in colour and weight.
    static const QList<ReportCatalogueEntry> list {
        { QStringLiteral("Collection"), QStringLiteral("Expected vs collected"),
            MaterialIcons::Glyph::accountBalanceWallet },
        { QStringLiteral("Due List"), QStringLiteral("Who still has to pay"), MaterialIcons::Glyph::pendingActions },
        { QStringLiteral("Doctor Performance"), QStringLiteral("Bookings & revenue per doctor"),
            MaterialIcons::Glyph::leaderboard },
        { QStringLiteral("Daily Register"), QStringLiteral("Day-wise collection"),
            MaterialIcons::Glyph::calendarMonth },
        { QStringLiteral("Booking Insights"), QStringLiteral("Channel \u2022 footfall \u2022 retention"),
            MaterialIcons::Glyph::insights },
        { QStringLiteral("Sales Summary"), QStringLiteral("Bills \u2022 revenue \u2022 payments"),
            MaterialIcons::Glyph::pointOfSale },
        { QStringLiteral("Sales Register"), QStringLiteral("Day-wise counter sales"),
            MaterialIcons::Glyph::receiptLong },
        { QStringLiteral("Top Medicines"), QStringLiteral("Best sellers by revenue"),
            MaterialIcons::Glyph::localPharmacy },
        { QStringLiteral("Inventory Summary"), QStringLiteral("Stock value \u2022 categories"),
            MaterialIcons::Glyph::inventory2 },
        { QStringLiteral("Stock Alerts"), QStringLiteral("Low \u2022 out \u2022 expiring"),
            MaterialIcons::Glyph::warningAmber },
    };
    return list;
}

} // namespace ReportCatalogue
