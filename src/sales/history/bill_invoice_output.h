#pragma once

#include <QList>

class QWidget;
struct SaleInvoice;
struct SaleInvoiceItem;

/// Sends a saved bill's invoice to the printer, or saves it as a PDF, with the
/// logged-in pharmacy's details and the invoice design chosen at this moment.
/// Missing pharmacy texts go as empty texts, a missing name as "Velora".
/// Both report their own failures (toasts on `context`).
void printBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items);
void downloadBillInvoice(QWidget *context, const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items);

/// The design number printing uses now: the invoice design holder's, 1 when
/// the application has none registered.
int currentInvoiceTemplate();
