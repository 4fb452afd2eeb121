/*
 * Registers the built-in resources once; later calls do nothing more.
 */
#include "app_assets.h"

#include <QtGlobal>

void loadAppAssets()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(done);
}
