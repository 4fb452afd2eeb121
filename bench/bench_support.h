#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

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

/// Runs the event loop, waiting for events rather than sleeping, until `done`.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::sendPostedEvents();
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// The longest stall of the thread: a timer asks to run every millisecond,
/// so the longest gap between two of its runs is the longest time the event
/// loop could not answer (a click, a repaint) meanwhile.
class StallWatch final : public QObject
{
public:
    StallWatch()
    {
        _tick.setTimerType(Qt::PreciseTimer);
        _tick.setInterval(1);
        connect(&_tick, &QTimer::timeout, this, [this] {
            longest = std::max(longest, double(_since.nsecsElapsed()) / 1e6);
            _since.start();
        });
        _since.start();
        _tick.start();
    }
    void reset()
    {
        longest = 0;
        _since.start();
    }
    double longest = 0;

private:
    QTimer _tick;
    QElapsedTimer _since;
};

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
