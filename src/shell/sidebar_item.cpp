/*
 * Keeps the sidebar's entries in one list, built on the first call and returned by reference from
 * then on.
 */
#include "sidebar_item.h"

#include "material_icons.h"

const QList<SidebarItem> &SidebarItem::all()
{
    using namespace MaterialIcons::Glyph;
    // The glyph check for Sales runs only during this initialisation, so its choice between
    // pointOfSale and store holds for the whole run.
    static const QList<SidebarItem> items{
        {dashboard, dashboard, QStringLiteral("Dashboard")},
        {calendarToday, event, QStringLiteral("Bookings")},
        {localHospital, localHospital, QStringLiteral("Doctors")},
        {peopleOutline, people, QStringLiteral("Patients")},
        {inventory2, inventory2, QStringLiteral("Inventory")},
        {MaterialIcons::hasGlyph(pointOfSale) ? pointOfSale : store,
         MaterialIcons::hasGlyph(pointOfSale) ? pointOfSale : store, QStringLiteral("Sales")},
        {insertChartOutlined, barChart, QStringLiteral("Reports")},
        {settings, settings, QStringLiteral("Settings")},
    };
    return items;
}
