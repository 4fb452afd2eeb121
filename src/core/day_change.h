#pragma once

#include <QDate>
#include <QObject>

class QTimer;

/// Tells views that took the date of "today" when the clock passes
/// midnight: a counter PC left running overnight must offer the new day's
/// dates, not yesterday's. It reads the application's clock, so a test moves
/// the day by moving its clock and calling `checkNow`.
class DayChange final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayChange)

public:
    static DayChange &instance();

    /// The day the last check saw.
    QDate today() const { return _today; }
    /// Reads the clock now; emits `dayChanged` when its date moved on.
    void checkNow();

signals:
    void dayChanged(const QDate &today);

private:
    DayChange();

    QTimer *_timer = nullptr;
    QDate _today;
};
