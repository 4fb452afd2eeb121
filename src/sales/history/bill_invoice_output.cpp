#include "bill_invoice_output.h"

#include "sale_invoice.h"
#include "sale_invoice_item.h"

#include "app_context.h"
#include "auth_provider.h"
#include "invoice_template_provider.h"
#include "sale_invoice_print.h"

namespace {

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
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Velora");
    return {auth.pharmacyAddress().value_or(QString()), auth.gstin().value_or(QString()),
            auth.pharmacyLicense().value_or(QString()), name, auth.mobileNumber().value_or(QString())};
}

} // namespace

int currentInvoiceTemplate()
{
    AppContext &context = AppContext::instance();
    if (!context.hasProvider<InvoiceTemplateProvider>())
        return InvoiceTemplateProvider::firstTemplate;
    return context.provider<InvoiceTemplateProvider>().templateId();
}

void printBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items)
{
    const Pharmacy p = pharmacy();
    printSaleInvoice(context, invoice, items, p.address, p.gstin, p.license, p.name, p.mobile,
                     currentInvoiceTemplate());
}

void downloadBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items)
{
    const Pharmacy p = pharmacy();
    downloadSaleInvoice(context, invoice, items, p.address, p.gstin, p.license, p.name, p.mobile,
                        currentInvoiceTemplate());
}
