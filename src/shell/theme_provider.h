#pragma once

#include "app_theme.h"
#include "future.h"

#include <QObject>

/// The chosen look, kept in the encrypted store as "theme_mode" ("dark" or
/// "light"). Reading and writing the store fail silently: the look stays.
class ThemeProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemeProvider)

public:
    explicit ThemeProvider(QObject *parent = nullptr);
    ~ThemeProvider() override;

    ThemeMode themeMode() const { return _themeMode; }

    /// Reads the stored choice; completes after notifying (also when nothing was stored).
    Future<Done> init();
    /// Completes once the store has been written (or refused the write).
    Future<Done> toggleTheme();
    Future<Done> setThemeMode(ThemeMode mode);

    static QString storedWord(ThemeMode mode);

signals:
    void changed();

private:
    Future<Done> _store();

    ThemeMode _themeMode = ThemeMode::light;
};
