#include "reports_registration.h"

#include "business_report_provider.h"
#include "more_report_panels_registration.h"
#include "report_provider.h"

#include "app_context.h"

void registerReports(AppContext &context)
{
    // Each joins the reset only once made: the reset must not create a holder just to empty it.
    context.registerProvider<ReportProvider>([](AppContext &c) {
        auto *provider = new ReportProvider();
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        return provider;
    });
    context.registerProvider<BusinessReportProvider>([](AppContext &c) {
        auto *provider = new BusinessReportProvider();
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        return provider;
    });
    registerMoreReportPanels();
}
