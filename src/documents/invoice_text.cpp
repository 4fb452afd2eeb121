/*
 * Turns a bill's numbers, dates and ids into the strings the designs print. Amounts are rounded
 * through `twoDecimals`, and where printed figures must add up the sums are compared in whole
 * paise instead of fractions. Dates and times both go through `parseIso`, so they accept the same
 * texts and differ only in what they return for others. The functions keep no state between calls
 * apart from one compiled pattern.
 */
#include "invoice_text.h"

#include "sale_invoice.h"
#include "sale_invoice_item.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

struct Parsed
{
    QDate date;
    QTime time;
};

// The date alone, or with a time after "T" or a blank, seconds, a fraction
// and a zone optional. The zone is read but never applied: the invoice shows
// the clock time the backend wrote.
std::optional<Parsed> parseIso(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?(?:\s?(?:[zZ]|[+-]\d{2}(?::?\d{2})?))?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Parsed p;
    // The pattern checks only the digits' layout; the calendar is checked here, so 2024-02-30
    // matches and is then refused.
    p.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!p.date.isValid())
        return std::nullopt;
    p.time = QTime(0, 0);
    if (m.capturedLength(4) > 0) {
        // Missing seconds count as 0. An impossible time such as 25:00 refuses the whole text, its
        // date included.
        p.time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) ? m.captured(6).toInt() : 0);
        if (!p.time.isValid())
            return std::nullopt;
    }
    return p;
}

QString twoDecimals(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    QString s = QString::number(amount, 'f', 2);
    // Compared after formatting, because a small negative such as -0.004 becomes zero only through
    // the rounding.
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

} // namespace

namespace InvoiceText {

QString money(double amount)
{
    return QStringLiteral("Rs. ") + twoDecimals(amount);
}

QString plainAmount(double amount)
{
    return twoDecimals(amount);
}

TaxHalves taxHalves(double gstAmount)
{
    if (!std::isfinite(gstAmount))
        return {};
    // In whole paise, so that no binary fraction decides a half: 5 paise give 3 + 2.
    const qint64 paise = std::llround(gstAmount * 100);
    const qint64 sign = paise < 0 ? -1 : 1;
    // Halved on the absolute value, so a refund mirrors a charge: -5 paise give -3 and -2, as 5
    // give 3 and 2. The other half is the remainder, never rounded by itself.
    const qint64 central = sign * ((sign * paise + 1) / 2);
    return { double(central) / 100, double(paise - central) / 100 };
}

LinePrice linePrice(const SaleInvoiceItem &item)
{
    // A strip line needs a pack of more than one and a count of at least one; all else is priced
    // by the tab. `mrp` is per tab, so a strip's price is `mrp` times the pack size.
    const bool strips = item.unitsPerPack > 1 && item.unit == QLatin1String("strip") && item.displayQty >= 1;
    LinePrice out;
    out.quantity = strips ? item.displayQty : item.qtyTabs;
    out.unit = strips ? QStringLiteral("strip") : QStringLiteral("tab");
    const double unitPrice = strips ? item.mrp * item.unitsPerPack : item.mrp;
    out.price = twoDecimals(unitPrice);
    // Keeps the two-decimal price when there is no amount to match; it also guards the division by
    // the quantity below.
    if (out.quantity < 1 || !std::isfinite(unitPrice) || !std::isfinite(item.lineTotal))
        return out;
    const qint64 amount = std::llround(item.lineTotal * 100);
    // The unit's own price first; a line the backend priced otherwise (a
    // strip count that is not its tabs) prints what its amount works out to.
    for (const double candidate : { unitPrice, item.lineTotal / out.quantity }) {
        for (int decimals = 2; decimals <= 4; ++decimals) {
            const double scale = std::pow(10.0, decimals);
            const double shown = std::round(candidate * scale) / scale;
            if (std::llround(shown * out.quantity * 100) == amount) {
                out.price = QString::number(shown, 'f', decimals);
                return out;
            }
        }
    }
    // No candidate fitted within four decimals: the unit's own price stands, with two.
    return out;
}

QString quantityTimesPrice(const SaleInvoiceItem &item)
{
    return item.qtyLabel() + QStringLiteral(" x ") + linePrice(item).price;
}

QString date(const QString &text)
{
    if (const auto p = parseIso(text))
        return p->date.toString(QStringLiteral("dd/MM/yyyy"));
    return text.left(10);
}

QString time(const QString &text)
{
    if (const auto p = parseIso(text))
        return p->time.toString(QStringLiteral("HH:mm"));
    return QString();
}

QString paymentLabel(const QString &method)
{
    return method.toUpper();
}

QString statusLabel(const SaleInvoice &invoice)
{
    if (invoice.isCancelled())
        return QStringLiteral("CANCELLED");
    // Half a paisa as the limit keeps leftovers of floating-point sums from counting as money. A
    // bill with neither dues nor payment reads as paid.
    const bool due = invoice.dueAmount > 0.005;
    const bool paid = invoice.paidAmount > 0.005;
    if (due && paid)
        return QStringLiteral("PARTIAL PAID");
    if (due)
        return QStringLiteral("UNPAID");
    return QStringLiteral("PAID");
}

QString patientIdLabel(const SaleInvoice &invoice)
{
    if (!invoice.patientId || *invoice.patientId < 1)
        return QStringLiteral("—");
    // Six is the least width, not a limit: 1234567 prints as "P-1234567".
    return QStringLiteral("P-") + QStringLiteral("%1").arg(*invoice.patientId, 6, 10, QLatin1Char('0'));
}

QString metaLine(const QString &mobileNumber, const QString &gstin, const QString &licenseNumber)
{
    QStringList parts;
    if (!mobileNumber.isEmpty())
        parts << QStringLiteral("Phone: ") + mobileNumber;
    if (!gstin.isEmpty())
        parts << QStringLiteral("GSTIN: ") + gstin;
    if (!licenseNumber.isEmpty())
        parts << QStringLiteral("D.L. No.: ") + licenseNumber;
    return parts.join(QStringLiteral("  |  "));
}

QString fileName(const QString &invoiceNo, const QString &prefix)
{
    QString name = prefix + invoiceNo;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // Windows drops trailing blanks and dots from a name; keep what is shown.
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name + QStringLiteral(".pdf");
}

QString jobName(const QString &invoiceNo, const QString &prefix)
{
    return prefix + invoiceNo;
}

} // namespace InvoiceText
