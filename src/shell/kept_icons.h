#pragma once

#include <QIcon>
#include <QString>

#include <functional>

/// Icons kept for the whole run under a key naming what they show. Every new
/// QIcon is a new key of Qt's pixmap cache, which keeps the icon's drawn
/// pictures after the icon is gone: a view that made its icons afresh each
/// time it opened filled that cache with copies of the same pictures.
namespace KeptIcons
{

/// The icon kept under `key`, made by `make` the first time it is asked for.
/// The key names everything the picture depends on (colours, size, face).
QIcon icon(const QString &key, const std::function<QIcon()> &make);

} // namespace KeptIcons
