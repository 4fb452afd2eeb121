/*
 * Turns an invoice into the bytes its QR code holds: payload() writes the shop, customer, amounts
 * and item lines as one JSON object, and content() decides whether that is short enough to use.
 */
#include "invoice_qr.h"

#include "invoice_data.h"

#include "ordered_json.h"

namespace InvoiceQr {

QByteArray payload(const InvoiceData &data)
{
    const SaleInvoice &inv = data.invoice;
    OrderedJson lines = OrderedJson::array();
    for (const SaleInvoiceItem &it : data.items) {
        // These keys repeat for each item, so their length counts against maxPayloadBytes once per
        // line: four more letters on all six would add 24 bytes a line, or 480 on a bill of 20
        // lines.
        lines.append(OrderedJson::object({{QStringLiteral("n"), it.itemName},
                                          {QStringLiteral("b"), it.batchNumber},
                                          {QStringLiteral("e"), it.expiryDate},
                                          {QStringLiteral("q"), it.qtyTabs},
                                          {QStringLiteral("m"), it.mrp},
                                          {QStringLiteral("a"), it.lineTotal}}));
    }
    // An invoice without items still gets the "items" key, holding the empty array made above.
    const OrderedJson doc = OrderedJson::object({{QStringLiteral("t"), QStringLiteral("inv")},
                                                 {QStringLiteral("inv"), inv.invoiceNo},
                                                 {QStringLiteral("date"), inv.saleDate},
                                                 {QStringLiteral("shop"), data.pharmacyName},
                                                 {QStringLiteral("addr"), data.address},
                                                 {QStringLiteral("phone"), data.mobileNumber},
                                                 {QStringLiteral("gstin"), data.gstin},
                                                 {QStringLiteral("cust"), inv.customerName},
                                                 {QStringLiteral("cphone"), inv.customerPhone},
                                                 {QStringLiteral("pay"), inv.paymentMethod},
                                                 {QStringLiteral("sub"), inv.subtotal},
                                                 {QStringLiteral("disc"), inv.discount},
                                                 {QStringLiteral("gst"), inv.gstAmount},
                                                 {QStringLiteral("total"), inv.grandTotal},
                                                 {QStringLiteral("paid"), inv.paidAmount},
                                                 {QStringLiteral("due"), inv.dueAmount},
                                                 {QStringLiteral("items"), lines}});
    return doc.toJson();
}

QByteArray content(const InvoiceData &data)
{
    QByteArray text = payload(data);
    // The size is in UTF-8 bytes, not characters, so text in scripts that take three bytes a
    // letter reaches the limit sooner. Exactly 2000 bytes still passes. Beyond that the JSON is
    // replaced whole, since a truncated object would no longer parse.
    if (text.size() > maxPayloadBytes)
        return data.invoice.invoiceNo.toUtf8();
    return text;
}

} // namespace InvoiceQr
