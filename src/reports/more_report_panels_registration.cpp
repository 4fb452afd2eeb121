/*
 * Registers the functions that build report panels, each under the number of its report. The
 * functions run later, whenever a panel is requested, and take their data from the inputs passed
 * in at that time. Numbers 1 to 4 read the bookings, 6 and 7 the sales answer, 8 and 9 the
 * inventory answer.
 */
#include "more_report_panels_registration.h"

#include "booking_insights_panel.h"
#include "business_report_provider.h"
#include "daily_register_panel.h"
#include "doctor_performance_panel.h"
#include "due_list_panel.h"
#include "inventory_summary_panel.h"
#include "report_panels.h"
#include "report_provider.h"
#include "sales_register_panel.h"
#include "stock_alerts_panel.h"
#include "top_medicines_panel.h"

#include <memory>

// Has to run before one of these panels is requested. The panels are handed their parent widget,
// which owns them in the usual Qt way.
void registerMoreReportPanels()
{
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
        return new BookingInsightsPanel(
            in.reports.bookings(), in.rangeLabel, in.reports.hasSource(), in.reports.cappedNote(), parent);
    });
    // When there is no sales answer, value_or() supplies an empty one, so the panel is built with
    // empty lists instead of reading a missing value.
    ReportPanels::setFactory(6, [](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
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
    // The pointer is captured by copy, which keeps the number alive after this function returns.
    // Successive panels share that one number; it starts at 0, the low-stock list.
    ReportPanels::setFactory(9, [segment](const ReportPanelInputs &in, QWidget *parent) -> QWidget * {
        return new StockAlertsPanel(in.business.inventory().value_or(InventoryReportData {}), segment, parent);
    });
}
