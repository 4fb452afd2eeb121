/*
 * Holds the fixed table of settings pages and looks up an entry by its category. The table is
 * built on the first call and lives as long as the program, so references into it stay valid.
 */
#include "settings_category.h"

#include "material_glyphs.h"

const QList<SettingsCategoryInfo> &settingsCategories()
{
    // Sorted by title. About being first also makes it the fallback of the lookup below, so a new
    // first row would change that too.
    static const QList<SettingsCategoryInfo> list {
        { SettingsCategory::about, QStringLiteral("About"), QStringLiteral("App & support"),
            MaterialIcons::Glyph::infoOutline, MaterialIcons::Glyph::info },
        { SettingsCategory::appearance, QStringLiteral("Appearance"), QStringLiteral("Theme and display"),
            MaterialIcons::Glyph::palette, MaterialIcons::Glyph::palette },
        { SettingsCategory::changePassword, QStringLiteral("Change Password"), QStringLiteral("Update login password"),
            MaterialIcons::Glyph::lockOutline, MaterialIcons::Glyph::lock },
        { SettingsCategory::logout, QStringLiteral("Logout"), QStringLiteral("Sign out of this device"),
            MaterialIcons::Glyph::exitToApp, MaterialIcons::Glyph::exitToApp },
        { SettingsCategory::notifications, QStringLiteral("Notifications"), QStringLiteral("Alerts & reminders"),
            MaterialIcons::Glyph::notificationsNone, MaterialIcons::Glyph::notifications },
        { SettingsCategory::profile, QStringLiteral("Profile"), QStringLiteral("Pharmacy identity"),
            MaterialIcons::Glyph::store, MaterialIcons::Glyph::store },
        { SettingsCategory::update, QStringLiteral("Update"), QStringLiteral("Check for new version"),
            MaterialIcons::Glyph::update, MaterialIcons::Glyph::update },
    };
    return list;
}

const SettingsCategoryInfo &settingsCategoryInfo(SettingsCategory category)
{
    for (const SettingsCategoryInfo &info : settingsCategories())
        if (info.category == category)
            return info;
    // A category without a row gets the first entry, About, instead of an error; a new enum value
    // therefore needs its own row above.
    return settingsCategories().first();
}
