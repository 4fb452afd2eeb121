#pragma once

#include <QStringList>

/// The requests the sources send that store nothing, as "path" or
/// "path#action": the reads, the login, and the phone link's own session
/// (opened and closed per scan, nothing of the pharmacy's kept). The walk of
/// every write holds the sources to this list and to its writes; the walk of
/// failed reads holds every entry to a view that shows its failure.
namespace BackendReads
{

inline const QStringList kReads {
    "/flutter_auth.php#login", "/profile.php", "/bio.php", "/check_update.php", "/dashboard_overview.php",
    "/doctor_bookings_summary.php", "/doctors.php", "/bookings.php", "/slots.php", "/patients_list.php",
    "/reports.php", "/sales_reports.php#sales", "/sales_reports.php#inventory", "/bulk_update_date.php",
    "/bulk_inventory.php#stock_list", "/bulk_inventory.php#purchase_bills", "/bulk_inventory.php#purchase_bill_items",
    "/bulk_inventory.php#barcode_labels", "/bulk_inventory.php#barcode_lookup", "/bulk_inventory.php#autocomplete",
    "/sales.php#customers", "/sales.php#detail", "/sales.php#list", "/sales.php#summary", "/sales.php#export",
    "/sales.php#next_invoice_no", "/distributors.php#list", "/distributors.php#purchases",
    "/distributors.php#ledger", "/purchase_returns.php#list", "/invoice_template.php#get", "/mobile_link.php#create",
    "/mobile_link.php#poll", "/mobile_link.php#disconnect",
};

} // namespace BackendReads
