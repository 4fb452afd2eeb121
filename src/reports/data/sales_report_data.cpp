/*
 * Reads the backend's sales report into typed rows and cross-checks the invoice list against the
 * count that comes with it. fromJson runs inside report(), hands each list to a row reader and
 * throws SaleReadError when count and rows contradict each other. The row readers take their
 * fields through shared helpers, so one rule for texts and numbers holds across the lists.
 */
#include "sales_report_data.h"

#include "business_report_readers.h"

#include "json_read.h"
#include "read_answer.h"

using namespace BusinessReportJson;
using Sales::_textOrMissing;

namespace
{

TopMedicine topMedicine(const QJsonObject &o)
{
    TopMedicine t;
    t.itemName = _textOrMissing(o, QStringLiteral("item_name"));
    t.qtySold = count(o.value(QStringLiteral("qty_sold")));
    t.revenue = nonNegativeAmount(o.value(QStringLiteral("revenue")));
    return t;
}

DailySales dailyRow(const QJsonObject &o)
{
    DailySales d;
    d.date = _textOrMissing(o, QStringLiteral("date"));
    d.bills = count(o.value(QStringLiteral("bills")));
    d.revenue = nonNegativeAmount(o.value(QStringLiteral("revenue")));
    d.due = amount(o.value(QStringLiteral("due")));
    return d;
}

SaleInvoiceRow invoiceRow(const QJsonObject &o)
{
    SaleInvoiceRow r;
    r.invoiceNo = _textOrMissing(o, QStringLiteral("invoice_no"));
    r.saleDate = _textOrMissing(o, QStringLiteral("sale_date"));
    r.customerName = _textOrMissing(o, QStringLiteral("customer_name"));
    r.paymentMethod = _textOrMissing(o, QStringLiteral("payment_method"), QStringLiteral("cash"));
    r.grandTotal = nonNegativeAmount(o.value(QStringLiteral("grand_total")));
    r.paidAmount = nonNegativeAmount(o.value(QStringLiteral("paid_amount")));
    r.dueAmount = amount(o.value(QStringLiteral("due_amount")));
    r.status = _textOrMissing(o, QStringLiteral("status"), QStringLiteral("completed"));
    return r;
}

} // namespace

std::optional<SalesReportData> SalesReportData::fromJson(const QJsonObject &answer)
{
    return report([&answer] {
        SalesReportData d;
        d.summary = SalesSummary::fromJson(object(answer, QStringLiteral("summary")));
        d.byPayment = list<PaymentBreakdown>(answer, QStringLiteral("by_payment"), &PaymentBreakdown::fromJson);
        d.daily = list<DailySales>(answer, QStringLiteral("daily"), &dailyRow);
        d.topMedicines = list<TopMedicine>(answer, QStringLiteral("top_medicines"), &topMedicine);
        d.invoices = list<SaleInvoiceRow>(answer, QStringLiteral("invoices"), &invoiceRow);
        const QJsonValue count = answer.value(QStringLiteral("invoice_count"));
        // A JSON number is converted directly and other values go through their text form, so both
        // 12 and "12" can give a count; parsed stays empty when neither route yields an integer.
        const std::optional<int> parsed
            = count.isDouble() ? Json::toOptInt(count) : Json::parseIntText(Json::textForm(count));
        // Without a usable count the rows decide: 12 listed bills give 12. The size check below
        // therefore applies to a parsed count alone, as the fallback equals the size by
        // definition.
        d.invoiceCount = parsed.value_or(int(d.invoices.size()));
        // More bills listed than the count it gives, or one bill twice, cannot be true.
        if (d.invoiceCount < 0 || (parsed && d.invoices.size() > d.invoiceCount))
            throw Sales::SaleReadError(QStringLiteral("invoice_count"));
        // A bill without a number gives no key, so several such bills do not count as repeats of
        // one another.
        const bool repeated = ReadAnswer::repeatsKey(d.invoices, [](const SaleInvoiceRow &r) {
            return r.invoiceNo.isEmpty() ? std::nullopt : std::optional<QString>(r.invoiceNo);
        });
        if (repeated)
            throw Sales::SaleReadError(QStringLiteral("invoices"));
        const QJsonValue capped = answer.value(QStringLiteral("invoices_capped"));
        // Either sign is enough: 200 rows against a count of 350 mean a capped list even if the
        // flag is absent. The text "true" is not taken as the flag.
        d.invoicesCapped = (capped.isBool() && capped.toBool()) || d.invoices.size() < d.invoiceCount;
        // The results are dropped on purpose; the calls hold the two dates to the same text rule
        // as the stored fields.
        _textOrMissing(answer, QStringLiteral("date_from"));
        _textOrMissing(answer, QStringLiteral("date_to"));
        return d;
    });
}
