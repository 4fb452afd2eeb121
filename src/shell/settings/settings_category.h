#pragma once

#include <QList>
#include <QString>

/// The settings categories in the order the list shows them.
enum class SettingsCategory { about, appearance, changePassword, logout, notifications, profile, update };

struct SettingsCategoryInfo {
    SettingsCategory category;
    QString title;
    QString subtitle;
    char32_t outlinedGlyph;
    char32_t filledGlyph;
};

const QList<SettingsCategoryInfo> &settingsCategories();
const SettingsCategoryInfo &settingsCategoryInfo(SettingsCategory category);
