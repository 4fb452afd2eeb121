/*
 * Builds fixed bookings, sales and stock figures in memory, so that panels and tests can be fed
 * without a backend. The functions take no shared state and return a fresh value on each call, so
 * a caller may change its copy. The bookings and sales fall inside the range that periodLabel()
 * spells out, while the stock figures stand apart from any period. Totals and their breakdowns are
 * typed in by hand, so a change to one has to be carried to the other.
 */
#pragma once

// The figures the due, doctor, daily, insight, register, medicine and stock
// report panels are built from in the tests and the screenshots.

#include "figures/report_bookings_fixture.h"

#include "data/inventory_report_data.h"
#include "data/sales_report_data.h"

namespace ReportFixture
{

/// Two doctors over three days: paid, part-paid, unpaid, cancelled and no-show
/// bookings from four channels, one patient coming back three times.
inline QList<BookingModel> periodBookings()
{
    // Fields left out, such as the paid amount of the confirmed and no-show bookings, take the
    // defaults of the fixture's booking type. Designated initialisers must follow the order in
    // which the fields are declared. Ravi Kumar keeps one mobile number in his three bookings,
    // while Farah Khan has none. The first day alone has fees of 1000 and 700 paid, so 300 is
    // owed.
    return bookings({
        { .status = "completed",
            .fee = 500,
            .paid = 500,
            .doctorId = 7,
            .doctor = "Asha Rao",
            .date = "2025-06-02",
            .patient = "Ravi Kumar",
            .mobile = "9876543210",
            .time = "09:30",
            .source = "manual" },
        { .status = "completed",
            .fee = 500,
            .paid = 200,
            .doctorId = 7,
            .doctor = "Asha Rao",
            .date = "2025-06-02",
            .patient = "Meena Iyer",
            .mobile = "9812345678",
            .time = "10:15",
            .source = "qr" },
        { .status = "confirmed",
            .fee = 800,
            .doctorId = 9,
            .doctor = "Vikram Sen",
            .date = "2025-06-03",
            .patient = "Ravi Kumar",
            .mobile = "9876543210",
            .time = "18:00",
            .source = "app" },
        { .status = "cancelled",
            .fee = 800,
            .paid = 800,
            .doctorId = 9,
            .doctor = "Vikram Sen",
            .date = "2025-06-03",
            .patient = "Anil, Sharma",
            .mobile = "9000000001",
            .time = "18:30",
            .source = "online" },
        { .status = "no_show",
            .fee = 300,
            .doctorId = 7,
            .doctor = "Asha Rao",
            .date = "2025-06-06",
            .patient = "Farah Khan",
            .mobile = "",
            .time = "11:00",
            .source = "qr" },
        { .status = "completed",
            .fee = 800,
            .paid = 800,
            .doctorId = 9,
            .doctor = "Vikram Sen",
            .date = "2025-06-06",
            .patient = "Ravi Kumar",
            .mobile = "9876543210",
            .time = "18:10",
            .source = "qr" },
    });
}

inline QString periodLabel()
{
    return QStringLiteral("01/06/2025 \u2192 10/06/2025");
}

// The paid amount is worked out as total less due, so the two parts add up to the total: INV-1
// with 1000 and 100 due has 900 paid. A cancelled bill with its full total due, like INV-3, has
// nothing paid.
inline SaleInvoiceRow invoice(
    const char *no, const char *date, double total, double due, const char *status = "completed")
{
    SaleInvoiceRow r;
    r.invoiceNo = QString::fromUtf8(no);
    r.saleDate = QString::fromUtf8(date);
    r.customerName = QStringLiteral("Walk-in");
    r.grandTotal = total;
    r.paidAmount = total - due;
    r.dueAmount = due;
    r.status = QString::fromUtf8(status);
    return r;
}

inline SalesReportData periodSales()
{
    SalesReportData d;
    d.summary.bills = 6;
    d.summary.revenue = 4850;
    // The days add up to the summary above: 2 + 3 + 1 is 6 bills, and 1250 + 2600 + 1000 is 4850.
    d.daily = { { "2025-06-01", 2, 1250, 0 }, { "2025-06-02", 3, 2600, 150 }, { "2025-06-03", 1, 1000, 0 } };
    // These are sample rows, not a breakdown of the six bills: they come to 2750 with the
    // cancelled one, and 2 June has none. The count below is the length of this list.
    d.invoices = { invoice("INV-1", "2025-06-01 10:05:00", 1000, 100), invoice("INV-2", "2025-06-01 18:20:00", 250, 40),
        invoice("INV-3", "2025-06-01 19:00:00", 500, 500, "cancelled"),
        invoice("INV-4", "2025-06-03 11:00:00", 1000, 0) };
    d.invoiceCount = 4;
    // Revenue here comes to 3000, which gives round shares of 40, 30, 20 and 10 percent.
    d.topMedicines = { { "Paracetamol 650 Tab", 240, 1200 }, { "Azithromycin 500, strip", 30, 900 },
        { "Pantoprazole 40", 60, 600 }, { "Cough Syrup 100ml", 12, 300 } };
    return d;
}

inline StockAlertRow alert(const char *name, const char *batch, int qty, int upp, const char *expiry, double mrp)
{
    StockAlertRow r;
    r.itemName = QString::fromUtf8(name);
    r.batchNumber = QString::fromUtf8(batch);
    r.qty = qty;
    r.unitsPerPack = upp;
    // An empty string means no expiry date and leaves the field at its default. The pointer is
    // read here, so pass "" and not null.
    if (*expiry)
        r.expiryDate = QString::fromUtf8(expiry);
    r.salesPrice = mrp;
    return r;
}

inline InventoryReportData stock()
{
    InventoryReportData d;
    d.summary = InventorySummary { 412, 38650, 254300.5, 331200, 7, 3, 5 };
    // The categories add up to the first three summary figures: 250 + 90 + 72 is 412, 30000 + 600
    // + 8050 is 38650, and the values come to 254300.50.
    d.byCategory = { { "Tablets", 250, 30000, 180000 }, { "Syrups", 90, 600, 45000.25 },
        { "Uncategorised", 72, 8050, 29300.25 } };
    d.topValue = { { "Insulin Glargine", "IG2291", 40, 780, 31200 }, { "Amoxiclav 625", "AMX-77", 600, 21.5, 12900 } };
    // Three awkward quantities: 25 in packs of 10 is two packs and five loose, 7 comes in single
    // units with no expiry date, and -5 is stock below zero.
    d.lowStock = { alert("Cetirizine 10", "CT-101", 25, 10, "2026-03-31", 18),
        alert("ORS Sachet", "ORS-9", 7, 1, "", 21.5), alert("Metformin 500", "MF-3", -5, 10, "2027-01-31", 32) };
    d.outOfStock = { alert("Dolo 650", "DL-650", 0, 15, "2026-11-30", 30.9) };
    d.expiring = { alert("Vitamin C Chewable", "VC-12", 45, 15, "2025-08-31", 55) };
    return d;
}

} // namespace ReportFixture
