#pragma once

#include "sale_customer.h"
#include "sale_filters.h"
#include "sale_invoice.h"
#include "sale_invoice_item.h"
#include "sales_history_summary.h"

#include "future.h"
#include "ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// The one client of "/sales.php": every operation posts {"action": ..., ...}
/// with its keys in a fixed order, and every answer must carry "success": true.
/// An answer whose records hold the wrong JSON kind, or a number out of its
/// range, fails without a message (`unreadableRecord`): each caller shows its
/// own fallback text, as for any failure that brings none.
class SalesService final
{
public:
    using Detail = std::pair<SaleInvoice, QList<SaleInvoiceItem>>;

    /// The number the next bill will get; one that is no text of printable
    /// characters, or longer than 32, fails as `unreadableRecord`.
    Future<QString> nextInvoiceNo() const;
    Future<QList<SaleCustomer>> customers() const;
    /// `items` are the rows' item objects (SaleRow::toPayload), in order.
    /// The phone goes only when not empty, the patient id only when above 0.
    Future<QJsonObject> create(const QString &customerName, const QString &customerPhone,
                               std::optional<int> patientId, const QString &paymentMethod, double paidAmount,
                               double discount, const QList<OrderedJson> &items) const;
    /// The same request without the "success" check, for a caller that must
    /// tell "no answer at all" (the sale may be saved) from a refusal.
    Future<QJsonObject> createUnchecked(const QString &customerName, const QString &customerPhone,
                                        std::optional<int> patientId, const QString &paymentMethod, double paidAmount,
                                        double discount, const QList<OrderedJson> &items) const;
    Future<Detail> detail(int invoiceId) const;
    /// Pages of 50; a shorter page is the last.
    Future<QList<SaleInvoice>> list(const SaleFilters &filters, int offset) const;
    Future<SalesHistorySummary> summary(const SaleFilters &filters) const;
    Future<QList<SaleInvoice>> exportAll(const SaleFilters &filters) const;
    Future<QJsonObject> cancel(int invoiceId) const;

    /// Passes only an answer whose "success" is the JSON value true; 1 and
    /// "true" do not pass. The failure carries the answer's "message", else
    /// "Request failed", and no status.
    static std::optional<ApiException> _check(const QJsonObject &answer);

    /// The failure of an answer whose records could not be read.
    static ApiException unreadableRecord();

    static constexpr int kPageSize = 50;

private:
    Future<QJsonObject> _post(const OrderedJson &body) const;
    Future<QList<SaleInvoice>> _invoices(const OrderedJson &body) const;
};
