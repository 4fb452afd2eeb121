#pragma once

#include "bill_printout_provider.h"

#include <QList>

class QWidget;
struct SaleInvoice;
struct SaleInvoiceItem;

/// Sends a saved bill to the printer, or saves it as a PDF, with the
/// logged-in pharmacy's details, as the bill print-out chosen on this
/// computer at this moment (the A4 invoice in the chosen design, or a
/// receipt). Missing pharmacy texts go as empty texts, a missing name as
/// "Velora". Both report their own failures (toasts on `context`).
void printBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items);
void downloadBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items);
/// The same as `printout`, whatever is chosen.
void printBillAs(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items,
                 BillPrintout printout);

/// The print-out chosen now: the holder's, the A4 invoice when the
/// application has none registered.
BillPrintout currentBillPrintout();
/// The other form a bill can be printed as: an 80 mm receipt beside the A4
/// invoice, the A4 invoice beside a receipt; with its button text
/// "Print receipt" or "Print A4 invoice".
BillPrintout otherBillPrintout(BillPrintout chosen);
QString otherBillPrintoutText(BillPrintout chosen);

/// The design number printing uses now: the invoice design holder's, 1 when
/// the application has none registered.
int currentInvoiceTemplate();
