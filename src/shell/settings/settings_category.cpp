#include "settings_category.h"

const QList<SettingsCategoryInfo> &settingsCategories()
{
    static const QList<SettingsCategoryInfo> list {
        { SettingsCategory::about, QStringLiteral("About"), QStringLiteral("App & support"), 0xe88f, 0xe88e },
        { SettingsCategory::appearance, QStringLiteral("Appearance"), QStringLiteral("Theme and display"), 0xe40a,
            0xe40a },
        { SettingsCategory::changePassword, QStringLiteral("Change Password"), QStringLiteral("Update login password"),
            0xe899, 0xe897 },
        { SettingsCategory::logout, QStringLiteral("Logout"), QStringLiteral("Sign out of this device"), 0xe879,
            0xe879 },
        { SettingsCategory::notifications, QStringLiteral("Notifications"), QStringLiteral("Alerts & reminders"),
            0xe7f5, 0xe7f4 },
        { SettingsCategory::profile, QStringLiteral("Profile"), QStringLiteral("Pharmacy identity"), 0xe8d1, 0xe8d1 },
        { SettingsCategory::update, QStringLiteral("Update"), QStringLiteral("Check for new version"), 0xe923, 0xe923 },
    };
    return list;
}

const SettingsCategoryInfo &settingsCategoryInfo(SettingsCategory category)
{
    for (const SettingsCategoryInfo &info : settingsCategories())
        if (info.category == category)
            return info;
    return settingsCategories().first();
}
