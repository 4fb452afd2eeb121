/*
 * Gives the context the factories for three state holders and two sections. Each provider factory
 * runs init or start before it returns, so the provider is handed over prepared.
 */
#include "shell_registration.h"

#include "app_context.h"
#include "bill_printout_provider.h"
#include "dashboard_home.h"
#include "settings_section.h"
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
    context.registerProvider<BillPrintoutProvider>([](AppContext &) {
        auto *provider = new BillPrintoutProvider;
        provider->init();
        return provider;
    });
    context.registerProvider<UpdateProvider>([](AppContext &) {
        auto *provider = new UpdateProvider(UpdateService::instance());
        provider->start(UpdateProvider::installerExitCodeAtStart());
        return provider;
    });
    context.registerSection(
        0, [](const QVariantMap *, QWidget *parent) -> QWidget * { return new DashboardHome(parent); });
    // The section numbers 0 and 7 are also the positions of Dashboard and Settings in
    // SidebarItem::all(), counted from zero.
    context.registerSection(
        7, [](const QVariantMap *, QWidget *parent) -> QWidget * { return new SettingsSection(parent); });
}
