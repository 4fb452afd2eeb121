#pragma once

#include <QMap>
#include <QVariantMap>

#include <optional>

/// Which dashboard section is selected and the argument map stored per
/// section. `goTo` with a map stores it for that index (replacing an earlier
/// one); without a map it removes the stored one:
///   goTo(1, {"status": "pending"}) -> args(1) is {"status": "pending"}
///   goTo(1)                        -> args(1) is none
class SectionState final
{
public:
    /// True when the selected index changed (the section's view is built anew).
    bool goTo(int index, const std::optional<QVariantMap> &args = std::nullopt);

    int selected() const { return _selected; }
    /// The map stored for `index`, or none.
    std::optional<QVariantMap> args(int index) const;

private:
    int _selected = 0;
    QMap<int, QVariantMap> _args;
};
