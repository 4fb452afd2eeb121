/*
 * Holds the light or dark choice in memory and mirrors it in the secure store. A change is
 * announced first and written afterwards, and store errors still resolve the returned future.
 */
#include "theme_provider.h"

#include "platform.h"
#include "secure_store.h"

namespace {
const QString kThemeKey = QStringLiteral("theme_mode");
}

ThemeProvider::ThemeProvider(QObject *parent) : QObject(parent) {}

ThemeProvider::~ThemeProvider() = default;

QString ThemeProvider::storedWord(ThemeMode mode)
{
    return mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

Future<Done> ThemeProvider::init()
{
    Future<Done> result;
    Platform::secureStore().read(kThemeKey).then(this, [this, result](const std::optional<QString> &value) mutable {
        // Another word, or none, leaves the mode as it is.
        if (value && *value == QLatin1String("dark"))
            _themeMode = ThemeMode::dark;
        // Listeners hear of the mode before the future resolves; a failed read resolves without
        // this signal.
        emit changed();
        result.resolve(Done{});
    }, [result](const ApiException &) mutable { result.resolve(Done{}); });
    return result;
}

Future<Done> ThemeProvider::toggleTheme()
{
    return setThemeMode(_themeMode == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

Future<Done> ThemeProvider::setThemeMode(ThemeMode mode)
{
    _themeMode = mode;
    // Nobody waits for the write, and a refused one keeps the new mode in memory.
    emit changed();
    return _store();
}

Future<Done> ThemeProvider::_store()
{
    return Platform::secureStore().write(kThemeKey, storedWord(_themeMode)).recover([](const ApiException &) {
        return Done{};
    });
}
