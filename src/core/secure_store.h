#pragma once

#include "future.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// The encrypted per-user key-value store (texts only). Every operation may
/// fail; callers decide whether a failure matters.
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    virtual Future<std::optional<QString>> read(const QString &key) = 0;
    virtual Future<Done> write(const QString &key, const QString &value) = 0;
    virtual Future<Done> remove(const QString &key) = 0;
    /// Keys changed together: a value writes its key, none removes it.
    using Changes = QList<std::pair<QString, std::optional<QString>>>;
    /// Applies `changes` in order as one change: a keychain saves them at once,
    /// so a locked keychain asks once for all of them. Fails when any part
    /// could not be stored. This form changes the keys one by one, for stores
    /// held in memory.
    virtual Future<Done> change(const Changes &changes);
    /// Deletes every key, the theme and invoice design included.
    virtual Future<Done> removeAll() = 0;
    /// True for a store that holds its values in memory: each operation is
    /// done within the call and its future settled on return, so a caller may
    /// take a read's value at once instead of waiting for the event loop.
    virtual bool answersAtOnce() const { return false; }
};
