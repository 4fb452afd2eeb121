#pragma once

#include "receipt/receipt_design.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;
struct SaleInvoice;
struct SaleInvoiceItem;

/// Prints a saved bill as a tax invoice in the design `templateId` (2 to 5
/// pick that design, any other number design 1). The document is built before
/// the print dialog opens and goes to it with the job name "invoice_<number>".
/// Never fails towards the caller: a failure is logged and, while `context`
/// still exists, shown as the toast "Failed to print invoice".
///
/// The texts are passed as the caller has them: empty for a missing address,
/// GSTIN, licence or phone; the caller substitutes a missing shop name.
void printSaleInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                      const QString &address, const QString &gstin, const QString &license,
                      const QString &pharmacyName, const QString &pharmacyMobile, int templateId);

/// Saves the same document as a PDF at a place the user picks (proposed name
/// "invoice_<number>.pdf", cleaned of characters a file system refuses). A
/// cancelled dialog does nothing; success shows "PDF saved: <file name>", any failure
/// "Failed to save PDF" (toasts only while `context` still exists).
void downloadSaleInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                         const QString &address, const QString &gstin, const QString &license,
                         const QString &pharmacyName, const QString &pharmacyMobile, int templateId);

/// What a bill is printed as: a receipt on `roll` when one is given, else the
/// A4 invoice in design `templateId`.
struct SaleDocumentForm
{
    std::optional<Receipt::Roll> roll;
    int templateId = 1;
};

/// `printSaleInvoice` and `downloadSaleInvoice` for either form. A receipt
/// goes to the print dialog on a page of its roll's width, as the job
/// "receipt_<number>", and is saved as "receipt_<number>.pdf" of that page size.
void printSaleDocument(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                       const QString &address, const QString &gstin, const QString &license,
                       const QString &pharmacyName, const QString &pharmacyMobile, const SaleDocumentForm &form);
void downloadSaleDocument(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                          const QString &address, const QString &gstin, const QString &license,
                          const QString &pharmacyName, const QString &pharmacyMobile, const SaleDocumentForm &form);
