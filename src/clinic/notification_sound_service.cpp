/*
 * Plays the platform's alert sound through one shared instance and drops calls made during the
 * quiet time, which a dropped call does not extend.
 */
#include "notification_sound_service.h"

#include "alert_sound.h"
#include "clock.h"
#include "platform.h"

NotificationSoundService &NotificationSoundService::instance()
{
    static NotificationSoundService service;
    return service;
}

void NotificationSoundService::play()
{
    const QDateTime now = Platform::clock().now();
    if (_busyUntil.isValid() && now < _busyUntil)
        return;
    _busyUntil = now.addMSecs(kQuietMs);
    Platform::alertSound().play();
}
