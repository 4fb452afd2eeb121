/*
 * Keeps every value in one in-memory hash and returns futures that are already resolved: a missing
 * key reads as nullopt, which stays distinct from a stored empty string, and removing one still
 * succeeds.
 */
#include "demo_secure_store.h"

Future<std::optional<QString>> DemoSecureStore::read(const QString &key)
{
    const auto it = _values.constFind(key);
    return Future<std::optional<QString>>::resolved(it == _values.cend() ? std::nullopt : std::optional<QString>(*it));
}

Future<Done> DemoSecureStore::write(const QString &key, const QString &value)
{
    _values.insert(key, value);
    return Future<Done>::resolved({});
}

Future<Done> DemoSecureStore::remove(const QString &key)
{
    _values.remove(key);
    return Future<Done>::resolved({});
}

Future<Done> DemoSecureStore::removeAll()
{
    _values.clear();
    return Future<Done>::resolved({});
}
