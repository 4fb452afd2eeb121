#include "reports_registration.h"

#include "business_report_provider.h"
#include "more_report_panels_registration.h"
#include "report_panels.h"
#include "report_provider.h"
#include "views/collection_panel.h"
#include "views/report_catalogue.h"
#include "views/reports_section.h"
#include "views/sales_summary_panel.h"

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
    ReportPanels::setFactory(
        ReportCatalogue::kCollection, [](const ReportPanelInputs &inputs, QWidget *parent) -> QWidget * {
            return new CollectionPanel(inputs, parent);
        });
    ReportPanels::setFactory(
        ReportCatalogue::kSalesSummary, [](const ReportPanelInputs &inputs, QWidget *parent) -> QWidget * {
            return new SalesSummaryPanel(inputs, parent);
        });
    context.registerSection(
        6, [](const QVariantMap *args, QWidget *parent) -> QWidget * { return new ReportsSection(args, parent); });
    registerMoreReportPanels();
}
