#include "shell_registration.h"

#include "app_context.h"
#include "theme_provider.h"
#include "update_provider.h"
#include "update_service.h"

void registerShell(AppContext &context)
{
    context.registerProvider<ThemeProvider>([](AppContext &) {
        auto *provider = new ThemeProvider;
        provider->init();
        return provider;
    });
    context.registerProvider<UpdateProvider>([](AppContext &) {
        auto *provider = new UpdateProvider(UpdateService::instance());
        provider->start(UpdateProvider::installerExitCodeAtStart());
        return provider;
    });
}
