#pragma once

#include <QString>

struct SaleInvoice;
struct SaleInvoiceItem;

/// The small text forms every invoice design shares.
namespace InvoiceText {

/// The GST split into its central and state halves, in rupees: the central
/// half rounded half up to the paisa, the state half what is left, so the two
/// printed rows always add up to the GST charged:
///   0.05 -> 0.03 + 0.02, 279.53 -> 139.77 + 139.76, 176.99 -> 88.50 + 88.49.
struct TaxHalves
{
    double cgst = 0;
    double sgst = 0;
};
TaxHalves taxHalves(double gstAmount);

/// How a bill line prints its price: in the unit its quantity is counted in
/// (a strip's price beside a count of strips, a tab's beside tabs), with as
/// many decimals (two to four) as it takes for quantity times price to give
/// the line's amount to the paisa: 10 tabs of 3.442 print "3.442", as 3.44
/// would give 34.40 for an amount of 34.42.
struct LinePrice
{
    /// The count the price multiplies: strips for a strip line, else tabs.
    int quantity = 0;
    /// "strip" or "tab".
    QString unit;
    /// The price text, without prefix or digit groups.
    QString price;
};
LinePrice linePrice(const SaleInvoiceItem &item);
/// "6 tabs x 24.48", "2 strips (6 tabs) x 73.44": the quantity as the bill
/// prints it and the price of its unit.
QString quantityTimesPrice(const SaleInvoiceItem &item);

/// "Rs. " and two decimals, no digit groups: 1234.5 -> "Rs. 1234.50",
/// -5 -> "Rs. -5.00", -0.001 -> "Rs. 0.00".
QString money(double amount);
/// Two decimals without prefix or groups, as the items table prints MRP and
/// amounts: 2.5 -> "2.50", 1250 -> "1250.00".
QString plainAmount(double amount);

/// The day of an ISO date or date-time as dd/MM/yyyy, without converting a
/// zone: "2024-03-05 14:07:00" -> "05/03/2024", "2024-03-05T23:30:00Z" ->
/// "05/03/2024". A text that is no such date gives its first ten characters:
/// "05-03-2024xx" -> "05-03-2024", "" -> "".
QString date(const QString &text);
/// HH:mm of the same texts ("00:00" for a date alone); empty when no date.
QString time(const QString &text);

/// "cash" -> "CASH".
QString paymentLabel(const QString &method);
/// "CANCELLED", "PARTIAL PAID", "UNPAID" or "PAID" (dues under half a paisa count as paid).
QString statusLabel(const SaleInvoice &invoice);
/// "P-000042" for patient 42; "—" without a patient (or an id below 1).
QString patientIdLabel(const SaleInvoice &invoice);

/// "Phone: …  |  GSTIN: …  |  D.L. No.: …" from the parts that are not empty.
QString metaLine(const QString &mobileNumber, const QString &gstin, const QString &licenseNumber);

/// "invoice_<number>.pdf" with path separators, characters a file system
/// refuses and control characters replaced by "_", so the bill number can
/// never point the save dialog into another folder: "INV-7" ->
/// "invoice_INV-7.pdf", "A/B:7" -> "invoice_A_B_7.pdf".
/// A receipt passes "receipt_" as `prefix`.
QString fileName(const QString &invoiceNo, const QString &prefix = QStringLiteral("invoice_"));
/// "invoice_<number>", the print job's name ("receipt_<number>" for a receipt).
QString jobName(const QString &invoiceNo, const QString &prefix = QStringLiteral("invoice_"));

} // namespace InvoiceText
