/*
 * Reads a bill header from JSON and builds the text mark by which bills can be compared. fromJson
 * gathers its numbers through one Json::Checked and throws at the end if one was out of range, so
 * no half-read bill gets out. markOf works on loose values and mark feeds it a read bill's fields,
 * so both marks are formed alike.
 */
#include "sale_invoice.h"

#include "sale_readers.h"

#include "json_figures.h"
#include "json_read.h"

#include <QStringList>

using namespace Sales;

SaleInvoice SaleInvoice::fromJson(const QJsonObject &o)
{
    SaleInvoice s;
    Json::Checked n;
    s.invoiceId = n.count(o.value(QStringLiteral("invoice_id")));
    s.invoiceNo = _textOrMissing(o, QStringLiteral("invoice_no"));
    s.saleDate = _textOrMissing(o, QStringLiteral("sale_date"));
    s.customerName = _textOrMissing(o, QStringLiteral("customer_name"), QStringLiteral("Walk-in"));
    s.customerPhone = _textOrMissing(o, QStringLiteral("customer_phone"));
    // Asked first, since count alone would read a missing id as 0 and the bill would seem to have
    // patient 0.
    if (Json::isPresent(o, QStringLiteral("patient_id")))
        s.patientId = n.count(o.value(QStringLiteral("patient_id")));
    s.subtotal = Json::nonNegativeAmount(n, o.value(QStringLiteral("subtotal")));
    s.discount = Json::nonNegativeAmount(n, o.value(QStringLiteral("discount")));
    s.gstAmount = Json::nonNegativeAmount(n, o.value(QStringLiteral("gst_amount")));
    s.grandTotal = Json::nonNegativeAmount(n, o.value(QStringLiteral("grand_total")));
    s.paidAmount = Json::nonNegativeAmount(n, o.value(QStringLiteral("paid_amount")));
    // Unlike the amounts above, the due may be below zero.
    s.dueAmount = n.amount(o.value(QStringLiteral("due_amount")));
    s.paymentMethod = _textOrMissing(o, QStringLiteral("payment_method"), QStringLiteral("cash"));
    s.status = _textOrMissing(o, QStringLiteral("status"), QStringLiteral("completed"));
    s.itemCount = n.count(o.value(QStringLiteral("items")));
    _requireInRange(n, QStringLiteral("a bill"));
    return s;
}

QString SaleInvoice::markOf(const QString &invoiceNo, const QString &customerName, const QString &phone,
    const QString &paymentMethod, double paid, int lines, double total)
{
    const QString customer = customerName.trimmed();
    // Compared after trimming and without case, so " walk-in " gets no mark either.
    if (invoiceNo.trimmed().isEmpty() || customer.isEmpty()
        || customer.compare(QLatin1String("Walk-in"), Qt::CaseInsensitive) == 0)
        return QString();
    // Money goes in as whole paise, so 0.1 + 0.2 and 0.3 both give "30" and floating-point noise
    // cannot part equal bills.
    const QStringList parts { invoiceNo.trimmed(), customer, phone.trimmed(), paymentMethod,
        QString::number(qRound64(paid * 100)), QString::number(lines), QString::number(qRound64(total * 100)) };
    // A unit separator: no typed value holds one.
    return parts.join(QChar(0x1F));
}

QString SaleInvoice::mark() const
{
    return markOf(invoiceNo, customerName, customerPhone, paymentMethod, paidAmount, itemCount, grandTotal);
}
