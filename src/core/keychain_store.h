#pragma once

#include "secure_store.h"

#include <QJsonObject>
#include <QObject>

#include <deque>
#include <functional>
#include <optional>

/// SecureStore on the system keychain (Secret Service on Linux, the
/// credential store on Windows). Keychains cannot list their keys, so the
/// whole store is one keychain entry holding a JSON object of all keys;
/// removeAll deletes that entry. Operations run one after another in the
/// order they were asked for; a change of several keys is one save, and a
/// change that leaves every value as it was saves nothing, so a locked
/// keychain asks as seldom as it can.
class KeychainStore final : public QObject, public SecureStore
{
    Q_OBJECT

public:
    explicit KeychainStore(const QString &service, const QString &entry, QObject *parent = nullptr);
    ~KeychainStore() override;

    Future<std::optional<QString>> read(const QString &key) override;
    Future<Done> write(const QString &key, const QString &value) override;
    Future<Done> remove(const QString &key) override;
    Future<Done> change(const Changes &changes) override;
    Future<Done> removeAll() override;

private:
    using Step = std::function<void(std::function<void()> next)>;
    void _enqueue(Step step);
    void _runNext();
    void _load(std::function<void(const QString &error)> done);
    void _save(std::function<void(const QString &error)> done);
    /// Loads, lets `edit` change the values and saves them; `edit` answers
    /// false when it changed nothing, and then nothing is saved.
    Future<Done> _change(std::function<bool(QJsonObject &values)> edit);

    QString _service;
    QString _entry;
    bool _loaded = false;
    /// Why the keychain could not be read (locked, its prompt dismissed):
    /// every operation already waiting shares that answer instead of asking
    /// again; the next operation asked after them tries anew.
    std::optional<QString> _loadFailure;
    QJsonObject _values;
    std::deque<Step> _queue;
    bool _running = false;
};
