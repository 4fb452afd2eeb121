/*
 * Takes pictures of single report panels, built straight from the fixture's figures without a
 * section, sign-in or backend. Each scene hands panelShot() a function that makes the panel, and
 * panelShot() sets the theme, works out the size and grabs the image. Most scene functions come
 * from the MORE_REPORT_SCENES macro, while the special cases are written out after it. The
 * registrations at the end tie each function to the name of its picture.
 */
#include "views/booking_insights_panel.h"
#include "views/daily_register_panel.h"
#include "views/doctor_performance_panel.h"
#include "views/reports_section.h"
#include "views/due_list_panel.h"
#include "views/inventory_summary_panel.h"
#include "views/sales_register_panel.h"
#include "views/stock_alerts_panel.h"
#include "views/top_medicines_panel.h"

#include "more_reports_fixture.h"

#include "app_theme.h"
#include "screenshot_registry.h"

#include <QPushButton>

#include <functional>
#include <memory>

namespace
{

using namespace ReportFixture;

/// A report panel alone at the size of the section's detail pane: the
/// section less its bar, and less its 300 px list of reports and divider
/// where the list stands beside the report (on a 1024 x 768 screen it folds
/// away for a report whose tables do not fit beside it).
QImage panelShot(const std::function<QWidget *()> &make)
{
    // The theme is set before the panel is made, so that the panel is built with it. This is why
    // callers pass a function and not a finished widget.
    Screenshots::applyTheme();
    QImage image;
    {
        // The inner block destroys the panel before the theme is applied again below.
        std::unique_ptr<QWidget> panel(make());
        const QSize section = Screenshots::sectionSize();
        // Whether the list fits depends on the panel itself, so the panel has to exist first. 301
        // is the list of 300 px and its divider of 1 px: a section 1100 px wide leaves 799 px
        // beside the list, or all 1100 px when it folds away. The 64 px taken off the height are
        // the bar.
        const int list = ReportsSection::fitsBeside(section.width(), panel.get()) ? 301 : 0;
        image = Screenshots::grabPart(panel.get(), section - QSize(list, 64), 300);
    }
    Screenshots::applyTheme();
    return image;
}

/// A patient seen three times, a channel mix and a spread of hours for the insights page.
QList<BookingModel> insightBookings()
{
    // The six period bookings bring the returning patient, and the eight added below bring new
    // patients with one visit each, 14 in all. By channel that makes 6 qr, 3 manual, 2 app, 2
    // online and 1 self.
    QList<BookingModel> list = periodBookings();
    const char *sources[] = { "qr", "manual", "app", "qr", "online", "manual", "qr", "self" };
    const char *times[] = { "09:10", "09:40", "10:05", "10:30", "11:15", "17:30", "18:05", "18:40" };
    for (int i = 0; i < 8; ++i)
        list << booking({ .fee = 500,
            .paid = 500,
            .date = i % 2 ? "2025-06-09" : "2025-06-04",
            .patient = QStringLiteral("Patient %1").arg(i),
            .mobile = QStringLiteral("90000001%1").arg(i),
            .time = QString::fromLatin1(times[i]),
            .source = QString::fromLatin1(sources[i]) });
    return list;
}

// Defines a function called name followed by Light that shoots the panel from make. Commas within
// the parentheses of a constructor call are fine in the argument, but one in a capture list or
// between bare braces would split it in two.
#define MORE_REPORT_SCENES(name, make)                                                                                 \
    QImage name##Light()                                                                                               \
    {                                                                                                                  \
        return panelShot(make);                                                                                        \
    }

MORE_REPORT_SCENES(dueList, [] { return new DueListPanel(periodBookings(), periodLabel(), QString()); })
MORE_REPORT_SCENES(
    doctorPerformance, [] { return new DoctorPerformancePanel(periodBookings(), periodLabel(), QString()); })
MORE_REPORT_SCENES(dailyRegister, [] { return new DailyRegisterPanel(periodBookings(), periodLabel(), QString()); })
MORE_REPORT_SCENES(
    bookingInsights, [] { return new BookingInsightsPanel(insightBookings(), periodLabel(), true, QString()); })
MORE_REPORT_SCENES(salesRegister, [] { return new SalesRegisterPanel(periodSales(), periodLabel()); })
MORE_REPORT_SCENES(topMedicines, [] { return new TopMedicinesPanel(periodSales(), periodLabel()); })
MORE_REPORT_SCENES(inventorySummary, [] { return new InventorySummaryPanel(stock()); })
MORE_REPORT_SCENES(stockAlerts, [] { return new StockAlertsPanel(stock(), std::make_shared<int>(0)); })

QImage insightsWithoutSource()
{
    // The same panel as above with its flag set to false instead of true, and with the plain
    // period bookings.
    return panelShot([] { return new BookingInsightsPanel(periodBookings(), periodLabel(), false, QString()); });
}

QImage dueListEmpty()
{
    // An empty booking list shows what the panel looks like when nobody owes anything.
    return panelShot([] { return new DueListPanel({}, periodLabel(), QString()); });
}

QImage stockAlertsOutNarrow()
{
    // Differs from the stockAlerts scene only in the shared number, 1 instead of 0. The picture
    // has the same size rule as the others.
    return panelShot([] { return new StockAlertsPanel(stock(), std::make_shared<int>(1)); });
}

} // namespace

// The endings keep these names apart from the pictures of the whole section, such as
// reports_due_list for the section and reports_due_list_light for the panel alone.
VELORA_SCREENSHOT_SCENE("reports_due_list_light", dueListLight);
VELORA_SCREENSHOT_SCENE("reports_due_list_empty", dueListEmpty);
VELORA_SCREENSHOT_SCENE("reports_doctor_performance_light", doctorPerformanceLight);
VELORA_SCREENSHOT_SCENE("reports_daily_register_light", dailyRegisterLight);
VELORA_SCREENSHOT_SCENE("reports_booking_insights_light", bookingInsightsLight);
VELORA_SCREENSHOT_SCENE("reports_booking_insights_no_source", insightsWithoutSource);
VELORA_SCREENSHOT_SCENE("reports_sales_register_light", salesRegisterLight);
VELORA_SCREENSHOT_SCENE("reports_top_medicines_light", topMedicinesLight);
VELORA_SCREENSHOT_SCENE("reports_inventory_summary_light", inventorySummaryLight);
VELORA_SCREENSHOT_SCENE("reports_stock_alerts_light", stockAlertsLight);
VELORA_SCREENSHOT_SCENE("reports_stock_alerts_out_narrow", stockAlertsOutNarrow);
