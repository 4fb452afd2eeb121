#pragma once

#include "future.h"

#include <QObject>
#include <QString>

#include <functional>

/// What a view last read from the backend, when only its newest read
/// counts: a read started while another runs overtakes it, and the older
/// answer is dropped whenever it comes. The value stays as it was while a
/// read runs and after one fails. The view that holds it is the context of
/// its reads, so an answer never outlives it.
///   _load.start(this, [] { return Service().list(); }, "Failed to load", [this] { _show(); });
///   // _show() runs at once (loading) and once more when the answer is in
template <typename T> class LatestLoad
{
public:
    bool isLoading() const { return _loading; }
    /// The failure of the newest read: the backend's message, or the fallback when it gave none.
    const QString &error() const { return _error; }
    const T &value() const { return _value; }

    /// Starts a read: `changed` runs at once, then `request` is made, and
    /// `changed` runs again when its answer settles, while `context` lives.
    void start(const QObject *context, const std::function<Future<T>()> &request, const QString &fallbackError,
        const std::function<void()> &changed)
    {
        _loading = true;
        _error.clear();
        changed();
        const int generation = ++_generation;
        request().then(
            context,
            [this, generation, changed](const T &value) {
                if (generation != _generation)
                    return; // overtaken by a newer read, whose answer is the one to show
                _value = value;
                _loading = false;
                changed();
            },
            [this, generation, changed, fallbackError](const ApiException &e) {
                if (generation != _generation)
                    return;
                _error = e.message.isEmpty() ? fallbackError : e.message;
                _loading = false;
                changed();
            });
    }

private:
    T _value {};
    bool _loading = true;
    QString _error;
    int _generation = 0;
};
