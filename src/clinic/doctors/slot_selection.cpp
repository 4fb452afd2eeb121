/*
 * Keeps the picked slot ids together with the selection mode flag, which can be on with no ids.
 */
#include "slot_selection.h"

#include <QSet>

void SlotSelection::clear()
{
    _active = false;
    _ids.clear();
}

// Does not look at bookings itself; the caller must pass a free slot.
void SlotSelection::toggle(int slotId)
{
    if (_ids.removeOne(slotId)) {
        if (_ids.isEmpty())
            _active = false;
        return;
    }
    _ids.append(slotId);
    _active = true;
}

void SlotSelection::selectAll(const QList<SlotModel> &tabSlots)
{
    QList<int> free;
    for (const SlotModel &s : tabSlots) {
        if (!s.isBooked)
            free.append(s.slotId);
    }
    // Only the two numbers are compared: the press undoes a full selection.
    if (_ids.size() == free.size()) {
        // With nothing picked and no free slot, 0 equals 0 and selection mode ends as well.
        clear();
        return;
    }
    _ids = free;
    _active = true;
}

void SlotSelection::keepOnlyFree(const QList<SlotModel> &listed)
{
    QSet<int> free;
    for (const SlotModel &s : listed) {
        if (!s.isBooked)
            free.insert(s.slotId);
    }
    _ids.removeIf([&free](int id) { return !free.contains(id); });
}
