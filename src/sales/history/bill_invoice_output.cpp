/*
 * Gathers what a bill needs before it is printed or saved: the pharmacy's texts from the login,
 * the print-out form and the invoice design, the last two from holders that may not be registered.
 * Each print and download reads them afresh, so a changed choice applies to the next bill.
 * `printBillInvoice` is `printBillAs` with the chosen form; the document itself is left to
 * `printSaleDocument` and `downloadSaleDocument`.
 */
#include "bill_invoice_output.h"

#include "sale_invoice.h"
#include "sale_invoice_item.h"

#include "app_context.h"
#include "auth_provider.h"
#include "bill_printout_provider.h"
#include "invoice_template_provider.h"
#include "sale_invoice_print.h"

namespace {

// Filled by position in `pharmacy()`: the fields are all texts, so swapping two still compiles and
// prints them in each other's place.
struct Pharmacy
{
    QString address;
    QString gstin;
    QString license;
    QString name;
    QString mobile;
};

Pharmacy pharmacy()
{
    const AuthProvider &auth = AppContext::instance().auth();
    // A blank name would print an invoice without a shop; it counts as missing.
    QString name = auth.pharmacyName().value_or(QString());
    // Trimming serves the test only; a name with spaces around it is passed on as it is.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Velora");
    return {auth.pharmacyAddress().value_or(QString()), auth.gstin().value_or(QString()),
            auth.pharmacyLicense().value_or(QString()), name, auth.mobileNumber().value_or(QString())};
}

SaleDocumentForm formFor(BillPrintout printout)
{
    switch (printout) {
    case BillPrintout::receipt80: return {Receipt::Roll::mm80, currentInvoiceTemplate()};
    case BillPrintout::receipt58: return {Receipt::Roll::mm58, currentInvoiceTemplate()};
    case BillPrintout::a4Invoice: break;
    }
    // No roll width stands for the A4 page. The design number goes along with the receipts above
    // too.
    return {std::nullopt, currentInvoiceTemplate()};
}

} // namespace

BillPrintout currentBillPrintout()
{
    AppContext &context = AppContext::instance();
    if (!context.hasProvider<BillPrintoutProvider>())
        return BillPrintout::a4Invoice;
    return context.provider<BillPrintoutProvider>().printout();
}

BillPrintout otherBillPrintout(BillPrintout chosen)
{
    // Not a round trip for the 58 mm roll: its other form is A4, but the other form of A4 is the
    // 80 mm receipt.
    return chosen == BillPrintout::a4Invoice ? BillPrintout::receipt80 : BillPrintout::a4Invoice;
}

QString otherBillPrintoutText(BillPrintout chosen)
{
    return chosen == BillPrintout::a4Invoice ? QStringLiteral("Print receipt") : QStringLiteral("Print A4 invoice");
}

int currentInvoiceTemplate()
{
    AppContext &context = AppContext::instance();
    if (!context.hasProvider<InvoiceTemplateProvider>())
        return InvoiceTemplateProvider::firstTemplate;
    return context.provider<InvoiceTemplateProvider>().templateId();
}

void printBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items)
{
    printBillAs(context, invoice, items, currentBillPrintout());
}

void printBillAs(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                 BillPrintout printout)
{
    const Pharmacy p = pharmacy();
    printSaleDocument(context, invoice, items, p.address, p.gstin, p.license, p.name, p.mobile, formFor(printout));
}

void downloadBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items)
{
    const Pharmacy p = pharmacy();
    downloadSaleDocument(context, invoice, items, p.address, p.gstin, p.license, p.name, p.mobile,
                         formFor(currentBillPrintout()));
}
