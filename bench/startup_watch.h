#pragma once

// What the start-up benchmark and its bare window share: the clock both the
// parent and its children read, the peak memory, and the watch that reports
// the first frame and the first frame that paints the widget that makes the
// window ready, then quits. Only Qt Widgets: the bare window links nothing else.

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <sys/resource.h>
#include <time.h>

namespace
{

/// The system-wide monotonic clock in milliseconds: the same in the parent and its children.
double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

/// The processor time the calling thread has spent so far, in milliseconds,
/// and its page faults: what the wall clock's figure is made of, steadier
/// than it on a busy machine.
rusage threadUsage()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

double cpuMs(const rusage &u)
{
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

/// Reports, for the window's first frame and for the first frame that
/// paints `ready` (once it exists), when its painting began and when it was
/// painted, then quits. A frame is painted once the paint pass that began it
/// has returned to the event loop: only then is every widget of it drawn,
/// its texts included (a window's first texts are the ones that load its
/// fonts). One call is posted at a frame's first paint; as the watch sees
/// the paint before any other filter, it runs right after that pass, ahead
/// of what the frame's own paints posted for after it.
class PaintWatch final : public QObject
{
public:
    QWidget *window = nullptr;
    std::function<QWidget *()> ready;
    double firstFrame = -1;
    double firstPainted = -1;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != window)
            return false;
        if (firstFrame < 0)
            firstFrame = nowMs();
        if (!_framePending) {
            _framePending = true;
            QMetaObject::invokeMethod(
                this, [this] { _painted(); }, Qt::QueuedConnection);
        }
        if (QWidget *r = ready(); _readyAt < 0 && r && (w == r || r->isAncestorOf(w)))
            _readyAt = nowMs();
        return false;
    }

private:
    bool _framePending = false;
    double _readyAt = -1;

    void _painted()
    {
        _framePending = false;
        const double paintedAt = nowMs();
        if (firstPainted < 0)
            firstPainted = paintedAt;
        if (_readyAt < 0)
            return;
        qApp->removeEventFilter(this);
        const rusage usage = threadUsage();
        QTextStream(stdout) << "first-frame " << QString::number(firstFrame, 'f', 3) << "\n"
                            << "first-frame-painted " << QString::number(firstPainted, 'f', 3) << "\n"
                            << "ready " << QString::number(_readyAt, 'f', 3) << "\n"
                            << "ready-painted " << QString::number(paintedAt, 'f', 3) << "\n"
                            << "peak-mib " << QString::number(peakMiB(), 'f', 1) << "\n"
                            << "thread-cpu-ms " << QString::number(cpuMs(usage), 'f', 2) << "\n"
                            << "thread-faults " << usage.ru_minflt + usage.ru_majflt << "\n";
        QCoreApplication::quit();
    }
};

} // namespace
