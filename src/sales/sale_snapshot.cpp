/*
 * Turns the form and its rows into either a refusal message or a snapshot with the data to confirm
 * and send. The checks stop at the first failure, and the snapshot is filled only after all have
 * passed, from the same totals the checks used. Finished snapshots can then be compared, reduced
 * to a byte key, or laid out as label and value pairs, without going back to the form.
 */
#include "sale_snapshot.h"
#include "formats.h"

#include "customer_options.h"
#include "money_input.h"
#include "sale_rules.h"

namespace
{
QString rupees(double v)
{
    return fmtMoneyPaise(v);
}
} // namespace

SaleCheck checkSale(const QList<const SaleRow *> &rows, const SaleFormInput &form)
{
    QList<const SaleRow *> valid;
    // The kept pointers are borrowed from `rows`, which must hold no null and must outlive this
    // call.
    for (const SaleRow *r : rows) {
        if (SaleRules::isValidRow(*r))
            valid.append(r);
    }
    if (valid.isEmpty())
        return { QStringLiteral("Add at least one medicine from stock"), std::nullopt };
    // All rows can be passed here, since the shortfall count itself skips those without a batch or
    // a quantity.
    if (SaleRules::hasOverQty(rows))
        return { QStringLiteral("Quantity exceeds stock in one or more rows"), std::nullopt };
    for (const SaleRow *r : std::as_const(valid)) {
        if (r->unitMrp() < 0)
            return { QStringLiteral("MRP cannot be negative"), std::nullopt };
    }
    if (form.newPatient && form.patientName.trimmed().isEmpty())
        return { QStringLiteral("Please enter patient name"), std::nullopt };
    // `formTotals` counts an unreadable text as 0, so both money texts are checked before it is
    // called; otherwise a mistyped discount would pass as no discount.
    const MoneyInput::Reading discountRead = MoneyInput::read(form.discountText, QStringLiteral("discount"));
    if (discountRead.refused())
        return { *discountRead.problem, std::nullopt };
    const double discount = discountRead.value.value_or(0);
    if (const MoneyInput::Reading paidRead = MoneyInput::read(form.paidText, QStringLiteral("paid amount"));
        paidRead.refused())
        return { *paidRead.problem, std::nullopt };
    const SaleTotals before = SaleRules::formTotals(rows, form.discountText, form.paidText, form.paymentMethod);
    // With a subtotal of 100 and GST of 12, a discount of 112 passes and 113 is refused.
    if (discount > before.subtotal + before.gst)
        return { QStringLiteral("Discount cannot exceed Subtotal + GST"), std::nullopt };
    // Worked out from the same inputs as inside `formTotals`, so the stored paid amount agrees
    // with the due amount in the totals.
    const double paid = effectivePaid(form.paidText, form.paymentMethod, before.total);
    if (paid < 0)
        return { QStringLiteral("Paid amount cannot be negative"), std::nullopt };

    SaleSnapshot s;
    s.invoiceNo = form.invoiceNo;
    s.customerName = CustomerOptions::customerName(form.customerText, form.newPatient, form.patientName);
    s.phone = form.mobile.trimmed();
    // An id still held by the form is dropped for a new patient, so the sale is not tied to a
    // patient picked earlier.
    s.patientId = form.newPatient ? std::nullopt : form.patientId;
    s.newPatient = form.newPatient;
    s.patientName = form.patientName.trimmed();
    s.paymentMethod = form.paymentMethod;
    s.discount = discount;
    s.paid = paid;
    s.totals = before;
    // Counts valid rows, not tabs: two rows of 10 tabs give 2.
    s.itemCount = static_cast<int>(valid.size());
    for (const SaleRow *r : std::as_const(valid)) {
        s.items.append(r->toPayload());
        // True only when the expiry is set, so it can be dereferenced for the text below.
        if (SaleRules::isExpired(r->expiry, form.today))
            s.expiredLines.append(r->nameText.trimmed() + QStringLiteral(" — ")
                + (r->batchText.trimmed().isEmpty() ? QStringLiteral("no batch") : r->batchText.trimmed())
                + QStringLiteral(", expired ") + r->expiry->toString(QStringLiteral("MM/yyyy")));
    }
    return { QString(), s };
}

bool sameSale(const SaleSnapshot &a, const SaleSnapshot &b)
{
    // Amounts must match exactly, with no tolerance. The totals and the expired lines play no
    // part.
    if (a.customerName != b.customerName || a.phone != b.phone || a.patientId != b.patientId
        || a.newPatient != b.newPatient || a.patientName != b.patientName || a.paymentMethod != b.paymentMethod
        || a.discount != b.discount || a.paid != b.paid || a.items.size() != b.items.size())
        return false;
    // Items are compared by position, so the same items in another order make a different sale.
    for (qsizetype i = 0; i < a.items.size(); ++i) {
        if (a.items.at(i).toJson() != b.items.at(i).toJson())
            return false;
    }
    return true;
}

QByteArray saleKey(const SaleSnapshot &sale)
{
    // 17 significant digits keep different doubles apart: 0.1 + 0.2 and 0.3 give different texts,
    // just as `!=` in `sameSale` tells them apart.
    const auto number = [](double v) { return QByteArray::number(v, 'g', 17); };
    // The separator keeps neighbouring fields from running together, so "ab" then "c" differs from
    // "a" then "bc". A missing patient id is written as "-", which no number produces.
    QByteArray k = sale.customerName.toUtf8() + '\x1F' + sale.phone.toUtf8() + '\x1F'
        + (sale.patientId ? QByteArray::number(*sale.patientId) : QByteArray("-")) + '\x1F'
        + (sale.newPatient ? "new" : "known") + '\x1F' + sale.patientName.toUtf8() + '\x1F'
        + sale.paymentMethod.toUtf8() + '\x1F' + number(sale.discount) + '\x1F' + number(sale.paid);
    for (const OrderedJson &item : sale.items)
        k += '\x1F' + item.toJson();
    return k;
}

QList<std::pair<QString, QString>> confirmationLines(const SaleSnapshot &sale)
{
    QList<std::pair<QString, QString>> lines {
        { QStringLiteral("Invoice"), sale.invoiceNo.isEmpty() ? QStringLiteral("auto") : sale.invoiceNo },
        { QStringLiteral("Customer"), sale.customerName },
        { QStringLiteral("Items"), QString::number(sale.itemCount) + QStringLiteral(" item(s)") },
        { QStringLiteral("Subtotal"), rupees(sale.totals.subtotal) },
        { QStringLiteral("Discount"), rupees(sale.discount) },
        { QStringLiteral("GST"), rupees(sale.totals.gst) },
        { QStringLiteral("Grand Total"), rupees(sale.totals.total) },
        { QStringLiteral("Paid"), rupees(sale.paid) },
        { QStringLiteral("Due"), rupees(sale.totals.due) },
    };
    // With a total of 180 and 200 paid, this adds a change of 20.
    if (sale.paid > sale.totals.total)
        lines.append({ QStringLiteral("Change"), rupees(sale.paid - sale.totals.total) });
    lines.append({ QStringLiteral("Payment"), sale.paymentMethod.toUpper() });
    if (!sale.expiredLines.isEmpty())
        lines.append({ QStringLiteral("Expired"), sale.expiredLines.join(QLatin1Char('\n')) });
    return lines;
}
