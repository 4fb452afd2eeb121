#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <functional>

#include <unistd.h>

/// What every benchmark shares: timings summed up as median and worst, the
/// event loop run until nothing is left to do (no sleeping waits), and the
/// resident memory of the process.
namespace BenchSupport
{

struct Timing {
    double median = 0;
    double worst = 0;
    qsizetype count = 0;
};

inline Timing summarise(QList<double> ms)
{
    if (ms.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    return { ms.at(ms.size() / 2), ms.last(), ms.size() };
}

inline double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

/// Handles every posted event, timer and paint the work left behind, until
/// a pass finds nothing to do.
inline void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 50; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

/// The short run CTest makes (BENCH_SHORT=1): a few keys, one document,
/// results checked and figures printed, never a time limit.
inline bool shortRun()
{
    return qEnvironmentVariableIntValue("BENCH_SHORT") > 0;
}

/// The resident set size in MiB (Linux).
inline double rssMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

} // namespace BenchSupport
