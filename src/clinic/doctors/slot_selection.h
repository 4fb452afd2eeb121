#pragma once

#include "slot_model.h"

#include <QList>

/// The slots picked for deletion in the doctor panel, shared by its tabs, in
/// the order they were picked. Only slots that are not booked can be picked.
class SlotSelection final
{
public:
    bool isActive() const { return _active; }
    const QList<int> &ids() const { return _ids; }
    bool contains(int slotId) const { return _ids.contains(slotId); }

    /// Selection mode on, nothing picked yet.
    void start() { _active = true; }
    /// Off and empty.
    void clear();
    /// Picks or unpicks; unpicking the last one ends selection mode.
    void toggle(int slotId);
    /// Picks every free slot of `tabSlots`; when as many are picked already
    /// as the tab has free ones, clears instead (a second press undoes it).
    void selectAll(const QList<SlotModel> &tabSlots);
    /// Keeps only the picked slots that `listed` still shows as free, so a
    /// slot booked since it was picked is never sent for deletion. Selection
    /// mode itself stays on.
    void keepOnlyFree(const QList<SlotModel> &listed);

private:
    bool _active = false;
    QList<int> _ids;
};
