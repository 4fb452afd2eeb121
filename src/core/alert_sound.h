#pragma once

/// The system alert sound (and haptic feedback where a device has it).
class AlertSound
{
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;
};
