#pragma once

#include <QDateTime>

/// The alert raised when new pending bookings appear: the system alert
/// sound (with haptic feedback where the device has it), at most once in
/// two seconds however many alerts are asked for. Time is read from the
/// platform clock, so the two seconds pass without waiting in tests.
class NotificationSoundService final
{
    Q_DISABLE_COPY_MOVE(NotificationSoundService)

public:
    static constexpr qint64 kQuietMs = 2000;

    static NotificationSoundService &instance();

    /// Never fails; does nothing within two seconds of the last sound.
    void play();

    /// Forgets the last sound (each test starts with a quiet alert).
    void resetForTesting() { _busyUntil = QDateTime(); }

private:
    NotificationSoundService() = default;

    QDateTime _busyUntil;
};
