#include "kept_icons.h"

#include <QHash>

namespace KeptIcons
{

namespace
{

// The application shows a few dozen different icons; a key that names
// something varying without end (a count, a time) must not grow the table
// for the whole run.
constexpr qsizetype kMostIcons = 1024;

} // namespace

QIcon icon(const QString &key, const std::function<QIcon()> &make)
{
    static QHash<QString, QIcon> icons;
    const auto it = icons.constFind(key);
    if (it != icons.constEnd())
        return *it;
    if (icons.size() >= kMostIcons)
        icons.clear();
    return *icons.insert(key, make());
}

} // namespace KeptIcons
