/*
 * Applies scans at once or queues them while busy; arrival order holds only if release precedes
 * the next idle receive.
 */
#include "held_scans.h"

HeldScans::HeldScans(Apply apply)
    : _apply(std::move(apply))
{
}

void HeldScans::receive(const QString &code, int qty, bool busy)
{
    if (busy) {
        _held.append({ code, qty });
        return;
    }
    _apply(code, qty);
}

void HeldScans::release()
{
    // Emptied first, so a scan held during the loop cannot alter the list being walked.
    const auto held = std::exchange(_held, {});
    for (const auto &[code, qty] : held)
        _apply(code, qty);
}
