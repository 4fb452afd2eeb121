#pragma once

#include "future.h"

#include <QObject>

/// Lands the answer to the request numbered `id` only while it is still the
/// latest of its kind, that is while `latest` (the holder's counter, bumped
/// by every newer request and by a session's end) still equals `id`: then
/// `onData` or `onError` runs and the returned future says true. An answer
/// overtaken meanwhile changes nothing and says false. Nothing runs once
/// `holder` is gone.
template <typename T, typename OnData, typename OnError>
Future<bool> landLatest(
    const QObject *holder, const Future<T> &request, const quint64 &latest, quint64 id, OnData onData, OnError onError)
{
    Future<bool> done;
    auto land = [&latest, id, done](const auto &apply) mutable {
        const bool lands = id == latest;
        if (lands)
            apply();
        done.resolve(lands);
    };
    request.then(
        holder, [land, onData](const T &data) mutable { land([&] { onData(data); }); },
        [land, onError](const ApiException &e) mutable { land([&] { onError(e); }); });
    return done;
}
