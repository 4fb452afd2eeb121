/*
 * Keeps a map of texts in memory and mirrors it as one JSON object in a single keychain entry.
 * Public calls return a future at once and queue a step; steps run strictly one at a time, each
 * handing control on by calling `next` when its keychain job is over. Reads and changes first go
 * through `_load`, which asks the keychain only until one load succeeds, and changes then go
 * through `_save`. The steps share `_values`, `_loaded` and `_loadFailure` without locks, relying
 * on that one-at-a-time order.
 */
#include "keychain_store.h"

#include <QJsonDocument>

#include <qt6keychain/keychain.h>

KeychainStore::KeychainStore(const QString &service, const QString &entry, QObject *parent)
    : QObject(parent), _service(service), _entry(entry)
{
}

KeychainStore::~KeychainStore() = default;

void KeychainStore::_enqueue(Step step)
{
    // Queued before the check, so an idle store finds this step in `_runNext`; a busy one reaches
    // it through the `next` of the step now running.
    _queue.push_back(std::move(step));
    if (!_running)
        _runNext();
}

void KeychainStore::_runNext()
{
    if (_queue.empty()) {
        _running = false;
        // The failure is forgotten only once the queue is drained, so the steps that were waiting
        // behind a refused prompt all get the same answer without a new prompt.
        _loadFailure.reset();
        return;
    }
    _running = true;
    // Taken off the queue before it runs: a step answered from memory calls `next` before it
    // returns, and that nested call must find the following step at the front.
    Step step = std::move(_queue.front());
    _queue.pop_front();
    step([this] { _runNext(); });
}

void KeychainStore::_load(std::function<void(const QString &)> done)
{
    // `done` gets an empty text on success, else the error. With the values held, or a failure
    // remembered, it runs before `_load` returns; otherwise it runs later, from the job's signal.
    if (_loaded) {
        done(QString());
        return;
    }
    if (_loadFailure) {
        done(*_loadFailure);
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(_service, this);
    job->setAutoDelete(true);
    // Without a keychain the job fails rather than falling back to unencrypted storage.
    job->setInsecureFallback(false);
    job->setKey(_entry);
    connect(job, &QKeychain::Job::finished, this, [this, job, done] {
        // No entry yet is an empty store, not a failure, so a first write can go ahead and create
        // it.
        if (job->error() == QKeychain::EntryNotFound) {
            _values = {};
            _loaded = true;
            done(QString());
            return;
        }
        if (job->error() != QKeychain::NoError) {
            _loadFailure = job->errorString();
            done(job->errorString());
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(job->textData().toUtf8());
        // An unreadable entry counts as an empty store; the next write replaces it.
        _values = doc.isObject() ? doc.object() : QJsonObject();
        _loaded = true;
        done(QString());
    });
    job->start();
}

void KeychainStore::_save(std::function<void(const QString &)> done)
{
    // Writes all of `_values` over the entry, so they must have been loaded first or the other
    // keys would be lost.
    auto *job = new QKeychain::WritePasswordJob(_service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(_entry);
    job->setTextData(QString::fromUtf8(QJsonDocument(_values).toJson(QJsonDocument::Compact)));
    connect(job, &QKeychain::Job::finished, this, [job, done] {
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

Future<std::optional<QString>> KeychainStore::read(const QString &key)
{
    Future<std::optional<QString>> result;
    _enqueue([this, key, result](std::function<void()> next) mutable {
        _load([this, key, result, next](const QString &error) mutable {
            if (!error.isEmpty()) {
                result.reject(ApiException(error));
            } else {
                // A missing key and a value that is not a text both resolve to no value; only a
                // keychain error rejects.
                const QJsonValue v = _values.value(key);
                result.resolve(v.isString() ? std::optional<QString>(v.toString()) : std::nullopt);
            }
            next();
        });
    });
    return result;
}

Future<Done> KeychainStore::write(const QString &key, const QString &value)
{
    return change({ { key, value } });
}

Future<Done> KeychainStore::remove(const QString &key)
{
    return change({ { key, std::nullopt } });
}

Future<Done> KeychainStore::change(const Changes &changes)
{
    // `changes` is captured by copy because the edit may run long after this call has returned.
    // With {"a": "1"} held, setting a to "1" and removing an absent b leaves `changed` false, so
    // nothing is saved.
    return _change([changes](QJsonObject &values) {
        bool changed = false;
        for (const auto &[key, value] : changes) {
            if (value) {
                const QJsonValue held = values.value(key);
                if (held.isString() && held.toString() == *value)
                    continue;
                values.insert(key, *value);
                changed = true;
            } else if (values.contains(key)) {
                values.remove(key);
                changed = true;
            }
        }
        return changed;
    });
}

Future<Done> KeychainStore::_change(std::function<bool(QJsonObject &values)> edit)
{
    Future<Done> result;
    _enqueue([this, edit, result](std::function<void()> next) mutable {
        _load([this, edit, result, next](const QString &error) mutable {
            if (!error.isEmpty()) {
                result.reject(ApiException(error));
                next();
                return;
            }
            // Copied before the edit, which works on `_values` directly; this copy is what a
            // failed save restores.
            const QJsonObject before = _values;
            if (!edit(_values)) {
                result.resolve(Done{});
                next();
                return;
            }
            // A failed save leaves the values as the keychain still holds them.
            _save([this, before, result, next](const QString &saveError) mutable {
                if (!saveError.isEmpty()) {
                    _values = before;
                    result.reject(ApiException(saveError));
                } else {
                    result.resolve(Done{});
                }
                next();
            });
        });
    });
    return result;
}

Future<Done> KeychainStore::removeAll()
{
    Future<Done> result;
    // Skips `_load`, so the entry can be deleted even when it could not be read.
    _enqueue([this, result](std::function<void()> next) mutable {
        auto *job = new QKeychain::DeletePasswordJob(_service, this);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(_entry);
        connect(job, &QKeychain::Job::finished, this, [this, job, result, next]() mutable {
            // An entry that was never there counts as removed. Setting `_loaded` also lets waiting
            // steps go on from the empty store, since `_load` looks at it before any remembered
            // failure. A failed delete leaves the values held as they were.
            if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) {
                _values = {};
                _loaded = true;
                result.resolve(Done{});
            } else {
                result.reject(ApiException(job->errorString()));
            }
            next();
        });
        job->start();
    });
    return result;
}
