/*
 * Plugs the reports feature into the application. It registers two providers and the reports
 * section with the context, and stores panel factories by number in `ReportPanels`. Nothing is
 * built here: a factory makes its panel when it is called, from the inputs passed to it at that
 * moment. Apart from the stock alerts factory, the lambdas capture nothing, so a panel's content
 * depends on its inputs alone.
 */
#include "reports_registration.h"

#include "data/business_report_provider.h"
#include "data/report_provider.h"
#include "views/booking_insights_panel.h"
#include "views/collection_panel.h"
#include "views/daily_register_panel.h"
#include "views/doctor_performance_panel.h"
#include "views/due_list_panel.h"
#include "views/inventory_summary_panel.h"
#include "views/report_catalogue.h"
#include "views/report_panels.h"
#include "views/reports_section.h"
#include "views/sales_register_panel.h"
#include "views/sales_summary_panel.h"
#include "views/stock_alerts_panel.h"
#include "views/top_medicines_panel.h"

#include "app_context.h"
#include "session_provider.h"

#include <memory>

void registerReportPanels()
{
    // The bookings are read from the inputs on each call, so a panel built after a reload gets the
    // new list. The given `parent` is passed on to the panel, which ties its lifetime to that
    // widget.
    ReportPanels::setFactory(1, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new DueListPanel(in.reports.bookings(), in.rangeLabel, in.reports.cappedNote(), parent);
    });
    ReportPanels::setFactory(2, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new DoctorPerformancePanel(in.reports.bookings(), in.rangeLabel, in.reports.cappedNote(), parent);
    });
    ReportPanels::setFactory(3, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new DailyRegisterPanel(in.reports.bookings(), in.rangeLabel, in.reports.cappedNote(), parent);
    });
    ReportPanels::setFactory(4, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        // `hasSource` goes along so that the panel can tell bookings without channel information
        // from a backend that reports none.
        return new BookingInsightsPanel(
            in.reports.bookings(), in.rangeLabel, in.reports.hasSource(), in.reports.cappedNote(), parent);
    });
    ReportPanels::setFactory(6, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        // Without a sales answer the panel receives empty data, so it can be built without a check
        // of its own. The inventory factories below do the same.
        return new SalesRegisterPanel(in.business.sales().value_or(SalesReportData {}), in.rangeLabel, parent);
    });
    ReportPanels::setFactory(7, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new TopMedicinesPanel(in.business.sales().value_or(SalesReportData {}), in.rangeLabel, parent);
    });
    ReportPanels::setFactory(8, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new InventorySummaryPanel(in.business.inventory().value_or(InventoryReportData {}), parent);
    });
    // The section builds a new panel for every fresh inventory answer; the
    // chosen list lives here so that a reload keeps it.
    auto segment = std::make_shared<int>(0);
    // Capturing the shared pointer by value keeps the number alive after this function returns,
    // and each panel from this factory gets the same one. It starts at 0, which is
    // `StockAlertsFigures::low`.
    ReportPanels::setFactory(9, [segment](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new StockAlertsPanel(in.business.inventory().value_or(InventoryReportData {}), segment, parent);
    });
}

void registerReports(AppContext &context)
{
    registerSessionProvider<ReportProvider>(context);
    registerSessionProvider<BusinessReportProvider>(context);
    // This panel and the sales summary take the whole inputs and pick out what they need
    // themselves, unlike the panels set up in `registerReportPanels`.
    ReportPanels::setFactory(
        ReportCatalogue::kCollection, [](const ReportPanelInputs &inputs, QWidget *parent) -> QWidget * {
            return new CollectionPanel(inputs, parent);
        });
    ReportPanels::setFactory(
        ReportCatalogue::kSalesSummary, [](const ReportPanelInputs &inputs, QWidget *parent) -> QWidget * {
            return new SalesSummaryPanel(inputs, parent);
        });
    // This 6 is a section number of the context, separate from the panel number 6 used with
    // `ReportPanels`.
    context.registerSection(
        6, [](const QVariantMap *args, QWidget *parent) -> QWidget * { return new ReportsSection(args, parent); });
    registerReportPanels();
}
