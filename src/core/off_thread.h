#pragma once

#include "future.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <functional>
#include <memory>

/// Work too long for the user-interface thread (reading a large answer,
/// preparing thousands of rows), run on a pooled thread so the window keeps
/// answering meanwhile.
namespace OffThread
{

/// Runs `work` on a pooled thread; its value comes back on the
/// application's thread, where the Future's continuations run as any
/// other's. `work` must own what it reads (copies or implicitly shared
/// values) and touch nothing the window's thread changes meanwhile.
template <typename T> Future<T> run(std::function<T()> work)
{
    Future<T> result;
    QThreadPool::globalInstance()->start([result, work = std::move(work)] {
        auto value = std::make_shared<T>(work());
        // Settled on the application's thread: the state's continuations
        // are posted from there, to contexts living there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [result, value]() mutable { result.resolve(std::move(*value)); },
            Qt::QueuedConnection);
    });
    return result;
}

/// Frees `value` on a pooled thread: a hundred thousand records take longer
/// than a frame to free as well. `value` must share nothing with the
/// window's thread but implicitly shared data.
template <typename T> void discard(T value)
{
    QThreadPool::globalInstance()->start([gone = std::make_shared<T>(std::move(value))]() mutable { gone.reset(); });
}

} // namespace OffThread
