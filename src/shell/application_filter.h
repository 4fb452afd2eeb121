#pragma once

#include <QApplication>
#include <QPointer>

/// Installs the event filter `make(app)` builds on the running application,
/// once for `slot`, which keeps it for the run; a program without widgets
/// (no QApplication) gets none. The guards that watch every widget share it.
template <typename Filter, typename Make>
void installOnApplication(QPointer<Filter> &slot, const Make &make)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || slot)
        return;
    slot = make(app);
    app->installEventFilter(slot);
}
