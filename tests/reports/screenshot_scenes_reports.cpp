/*
 * Registers pictures of the reports section and of its range picker with the screenshot program. A
 * section scene signs in through the stored token, answers the report paths from the tables below,
 * opens the section at one report and grabs it once its data is there. Each picture builds its own
 * ReportsScene, so nothing carries over from one to the next. The scenes are registered during
 * static initialisation and run later, when the program asks for them.
 */
#include "views/report_range_picker.h"
#include "views/reports_section.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "clinic_registration.h"
#include "data/business_report_provider.h"
#include "data/report_provider.h"
#include "fake_backend.h"
#include "platform.h"
#include "reports_registration.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonObject>

namespace
{

using Reply = FakeBackend::Reply;

// One row of the bookings table below. The text fields point at string literals, so a row owns
// nothing and can be copied freely.
struct Visit {
    const char *patient;
    const char *mobile;
    const char *doctor;
    int doctorId;
    const char *date;
    const char *time;
    const char *status;
    double fee;
    double paid;
    const char *source;
};

// Meera Iyer and Rakesh Patil each come twice under the same mobile number, and Rakesh sees a
// different doctor each time. Payments run from none through part, such as 200 of 500, to full.
// The doctor ids must match those in the /doctors.php reply of ReportsScene.
const Visit kVisits[] = {
    { "Meera Iyer", "9812345678", "Anil Mehta", 4, "2026-12-01", "10:00", "completed", 500, 500, "manual" },
    { "Rakesh Patil", "9823456789", "Anil Mehta", 4, "2026-12-01", "10:30", "completed", 500, 200, "qr" },
    { "Farida Shaikh", "9834567890", "Sunita Rao", 5, "2026-12-02", "11:15", "confirmed", 400, 0, "app" },
    { "Sunil Deshmukh", "9845678901", "Sunita Rao", 5, "2026-12-03", "17:45", "cancelled", 400, 0, "online" },
    { "Anjali Kulkarni", "9856789012", "Anil Mehta", 4, "2026-12-04", "09:30", "completed", 500, 500, "manual" },
    { "Meera Iyer", "9812345678", "Anil Mehta", 4, "2026-12-08", "10:00", "completed", 500, 500, "qr" },
    { "Prakash Joshi", "9867890123", "Sunita Rao", 5, "2026-12-09", "12:00", "pending", 400, 0, "manual" },
    { "Kavita Nair", "9878901234", "Anil Mehta", 4, "2026-12-10", "18:15", "completed", 500, 300, "app" },
    { "Rakesh Patil", "9823456789", "Sunita Rao", 5, "2026-12-11", "16:00", "completed", 400, 400, "qr" },
    { "Imran Khan", "9889012345", "Anil Mehta", 4, "2026-12-15", "11:45", "confirmed", 500, 250, "manual" },
};

QJsonObject reportAnswer()
{
    QJsonArray bookings;
    // Ids follow the order of the table, from 1 to 10.
    int id = 1;
    for (const Visit &v : kVisits) {
        bookings.append(QJsonObject { { "booking_id", id++ }, { "patient_name", v.patient },
            { "patient_mobile", v.mobile }, { "doctor_name", v.doctor }, { "doctor_id", v.doctorId },
            { "booking_date", v.date }, { "booking_time", v.time }, { "status", v.status },
            { "consultation_fee", v.fee }, { "paid_amount", v.paid }, { "booking_source", v.source } });
    }
    // These counts are typed in and must be kept in step with kVisits: 1 pending, 2 confirmed, 6
    // completed and 1 cancelled make the 10 rows.
    return QJsonObject { { "success", true },
        { "summary",
            QJsonObject {
                { "total", 10 }, { "pending", 1 }, { "confirmed", 2 }, { "completed", 6 }, { "cancelled", 1 } } },
        { "bookings", bookings } };
}

// One reply carries the summary, payment split, days, invoices, medicines and low stock together,
// since it is sent for every POST to the sales path whatever the request asks for.
QJsonObject salesAnswer()
{
    QJsonArray daily;
    // The seven days add up to 37282.50, the revenue in the summary below, and so do the four
    // payment methods. The loop bound is the length of this array, so change both together.
    const double revenue[] = { 4820.5, 6312, 3950.25, 7125, 5480, 2990.75, 6604 };
    // The days run from 9 to 15 December, with bills rising by two a day from 14. The first,
    // fourth and seventh day have money due.
    for (int d = 0; d < 7; ++d)
        daily.append(QJsonObject { { "date", QStringLiteral("2026-12-%1").arg(9 + d, 2, 10, QLatin1Char('0')) },
            { "bills", 14 + d * 2 }, { "revenue", revenue[d] }, { "due", d % 3 == 0 ? 663.16 : 0.0 } });
    QJsonArray medicines;
    const struct {
        const char *name;
        int qty;
        double revenue;
    } sold[] = { { "Paracetamol 650 Tab", 840, 5880.5 }, { "Azithromycin 500", 120, 4212 },
        { "Pantoprazole 40", 300, 2990.75 }, { "Cetirizine 10", 450, 1575.25 }, { "ORS Sachet", 96, 1152 },
        { "Cough Syrup 100ml", 40, 980 } };
    for (const auto &m : sold)
        medicines.append(QJsonObject { { "item_name", m.name }, { "qty_sold", m.qty }, { "revenue", m.revenue } });
    QJsonArray low;
    const struct {
        const char *name;
        int qty;
        const char *expiry;
        double mrp;
    } alerts[] = { { "Amoxicillin 250", 25, "2026-11-30", 20.5 }, { "Metformin 500", 8, "2027-05-31", 32 },
        { "ORS Sachet", 7, "", 21.5 }, { "Insulin Glargine", 30, "2027-01-31", 845.75 } };
    for (const auto &a : alerts) {
        QJsonObject row { { "item_name", a.name }, { "batch_number", QStringLiteral("B-%1").arg(a.qty) },
            { "qty", a.qty }, { "units_per_pack", 10 }, { "sales_price", a.mrp } };
        // A medicine without an expiry date sends no key at all instead of an empty string.
        if (*a.expiry)
            row.insert("expiry_date", a.expiry);
        low.append(row);
    }
    QJsonArray invoices;
    const char *customers[] = { "Walk-in", "Meera Iyer", "Rakesh Patil", "Walk-in", "Farida Shaikh", "Sunil Deshmukh" };
    const char *methods[] = { "cash", "upi", "credit", "card", "cash", "upi" };
    // Numbers count down from INV-1048 to INV-1043. Whole division puts the first three on the
    // 16th and the next three on the 15th, at 10:20 to 15:20. The third is on credit: 486 + 2 x
    // 215.50 is 917, all of it due and none paid, so the typed 917 has to follow any change to
    // that sum. The fifth is cancelled.
    for (int i = 0; i < 6; ++i)
        invoices.append(QJsonObject { { "invoice_no", QStringLiteral("INV-%1").arg(1048 - i) },
            { "sale_date", QStringLiteral("2026-12-%1 1%2:20:00").arg(16 - i / 3).arg(i) },
            { "customer_name", customers[i] }, { "payment_method", methods[i] }, { "grand_total", 486.0 + i * 215.5 },
            { "paid_amount", i == 2 ? 0 : 486.0 + i * 215.5 }, { "due_amount", i == 2 ? 917 : 0 },
            { "status", i == 4 ? "cancelled" : "completed" } });
    return QJsonObject { { "success", true },
        { "summary",
            QJsonObject { { "bills", 126 }, { "revenue", 37282.5 }, { "gst", 1864.1 }, { "discount", 412 },
                { "collected", 35410 }, { "due", 1872.5 }, { "items_sold", 418 } } },
        { "by_payment",
            QJsonArray { QJsonObject { { "method", "cash" }, { "bills", 58 }, { "revenue", 14210 } },
                QJsonObject { { "method", "upi" }, { "bills", 49 }, { "revenue", 16480.5 } },
                QJsonObject { { "method", "card" }, { "bills", 12 }, { "revenue", 4720 } },
                QJsonObject { { "method", "credit" }, { "bills", 7 }, { "revenue", 1872 } } } },
        { "daily", daily }, { "invoices", invoices }, { "top_medicines", medicines }, { "low_stock", low } };
}

// Holds the application context for one picture. It is installed as the global instance for the
// life of the object, so two scenes must not overlap.
struct ReportsScene {
    ReportsScene()
    {
        Screenshots::applyTheme();
        // The cast is unchecked and holds only where the platform's secure store is a MemoryStore,
        // as the screenshot program has to arrange before a scene runs.
        auto &store = static_cast<MemoryStore &>(Platform::secureStore());
        store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        FakeBackend &backend = Screenshots::sceneBackend();
        // The replies are in place before the context is built up, so no request of the sign-in or
        // the section can arrive ahead of them.
        backend.on("GET", "/reports.php", Reply::json(reportAnswer()));
        backend.on("POST", "/sales_reports.php", Reply::json(salesAnswer()));
        backend.on("GET", "/doctors.php",
            Reply::json(QJsonObject { { "success", true },
                { "doctors",
                    QJsonArray { QJsonObject { { "doctor_id", 4 }, { "doctor_name", "Anil Mehta" } },
                        QJsonObject { { "doctor_id", 5 }, { "doctor_name", "Sunita Rao" } } } } }));
        AppContext::setInstance(&context);
        registerClinic(context);
        registerReports(context);
        context.auth();
        Screenshots::waitFor([this] { return context.auth().status() == AuthStatus::authenticated; });
    }
    // Clears the global pointer before the context member is destroyed, so nothing can reach a
    // dead context through it.
    ~ReportsScene() { AppContext::setInstance(nullptr); }

    // Opens the section at the report with this index, the same numbers as in the list below. The
    // section is local and is gone before the scene and its context are.
    QImage shoot(int report)
    {
        QVariantMap args { { QStringLiteral("report"), report } };
        ReportsSection section(&args);
        section.resize(Screenshots::sectionSize());
        section.show();
        // For sales the wait asks for the answer itself, because a loading flag is also off before
        // the load begins. A panel must be showing too, or the picture could be taken with the
        // detail side empty.
        Screenshots::waitFor([&] {
            return !context.provider<ReportProvider>().isLoading() && context.provider<BusinessReportProvider>().sales()
                && !context.provider<BusinessReportProvider>().inventoryLoading() && section.currentPanel();
        });
        return Screenshots::grabWindow(&section, 500);
    }

    AppContext context;
};

/// The section with each report open, as it stands beside the sidebar and
/// under the title bar of each counter screen.
const bool kReportScenes = [] {
    const struct {
        int report;
        const char *name;
    } reports[] = { { 0, "collection" }, { 1, "due_list" }, { 3, "daily_register" }, { 5, "sales_summary" },
        { 6, "sales_register" }, { 7, "top_medicines" }, { 9, "stock_alerts" } };
    for (const auto &r : reports) {
        const int report = r.report;
        // The index is captured by value, since the scene runs long after the loop and its table
        // are gone. The scene is built inside the function, so registering costs no sign-in and no
        // window.
        Screenshots::add(QStringLiteral("reports_%1").arg(QLatin1String(r.name)), [report] {
            ReportsScene scene;
            return scene.shoot(report);
        });
    }
    return true;
}();

} // namespace

namespace
{
/// The booking insights open, walked by Tab across the list and the report.
QImage bookingInsights()
{
    // Report 4 is left out of the table above because it is registered through the focus walk
    // below.
    ReportsScene scene;
    return scene.shoot(4);
}
} // namespace
VELORA_FOCUS_WALK_SCENE("reports_booking_insights", bookingInsights, ReportsSection, ReportPanelFrame);

/// The custom period's two calendars, the last twenty days chosen.
VELORA_SCREENSHOT_SCENE("reports_range_picker", [] {
    // The picker is built from dates alone and needs no sign-in or backend, so there is no
    // ReportsScene here and the theme has to be applied by hand.
    Screenshots::applyTheme();
    // Today comes from the platform clock, so a fixed clock gives the same picture on any day.
    const QDate today = Platform::clock().now().date();
    ReportRangePicker picker(today.addDays(-20), today, QDate(2023, 1, 1), today);
    picker.show();
    return Screenshots::grabWindow(&picker, 300);
});
