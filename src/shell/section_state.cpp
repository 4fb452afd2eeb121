/*
 * Keeps the selected section and one argument map per section, so moving to one section leaves the
 * others' arguments stored.
 */
#include "section_state.h"

bool SectionState::goTo(int index, const std::optional<QVariantMap> &args)
{
    if (args)
        _args.insert(index, *args);
    else
        _args.remove(index);
    // Compared before _selected is overwritten; new arguments for the same index still give false.
    const bool changed = index != _selected;
    _selected = index;
    return changed;
}

std::optional<QVariantMap> SectionState::args(int index) const
{
    auto it = _args.constFind(index);
    if (it == _args.constEnd())
        return std::nullopt;
    return *it;
}
