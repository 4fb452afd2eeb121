#include "day_change.h"

#include "clock.h"
#include "platform.h"

#include <QTimer>

namespace
{
// Checked often enough that a view never shows yesterday for long, and
// cheaply: one clock read.
constexpr int kCheckMs = 30 * 1000;
} // namespace

DayChange &DayChange::instance()
{
    static DayChange *day = new DayChange;
    return *day;
}

DayChange::DayChange()
    : _timer(new QTimer(this))
    , _today(Platform::clock().now().date())
{
    _timer->setInterval(kCheckMs);
    connect(_timer, &QTimer::timeout, this, &DayChange::checkNow);
    _timer->start();
}

void DayChange::checkNow()
{
    const QDate now = Platform::clock().now().date();
    if (now == _today)
        return;
    _today = now;
    emit dayChanged(now);
}
