#pragma once

#include <QList>
#include <QString>

/// The ten reports of the section, in list order (index 0..9).
struct ReportCatalogueEntry {
    QString title;
    QString subtitle;
    char32_t glyph = 0;
};

namespace ReportCatalogue
{

const QList<ReportCatalogueEntry> &entries();
inline constexpr int kCollection = 0;
inline constexpr int kDueList = 1;
inline constexpr int kSalesSummary = 5;
inline constexpr int kCount = 10;

/// Reports 0..4 read the booking report, 5..7 the sales report, 8..9 the inventory report.
inline bool readsBookings(int index)
{
    return index >= 0 && index <= 4;
}
inline bool readsSales(int index)
{
    return index >= 5 && index <= 7;
}
inline bool readsInventory(int index)
{
    return index >= 8 && index <= 9;
}

} // namespace ReportCatalogue
