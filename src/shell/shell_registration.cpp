#include "shell_registration.h"

#include "app_context.h"
#include "theme_provider.h"

void registerShell(AppContext &context)
{
    context.registerProvider<ThemeProvider>([](AppContext &) {
        auto *provider = new ThemeProvider;
        provider->init();
        return provider;
    });
}
