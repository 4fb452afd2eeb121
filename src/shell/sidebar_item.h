#pragma once

#include <QList>
#include <QString>

/// One entry of the dashboard's sidebar; its position is the section index.
struct SidebarItem
{
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    QString label;

    /// The eight entries: 0 Dashboard … 7 Settings.
    static const QList<SidebarItem> &all();
};
