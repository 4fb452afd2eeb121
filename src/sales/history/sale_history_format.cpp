#include "sale_history_format.h"
#include "formats.h"

#include "invoice_text.h"
#include "payment_method_look.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <optional>

namespace SaleHistoryFormat
{

namespace
{

/// `count` ASCII digits from `at`, as a number; none when the text is
/// shorter or another character stands there.
std::optional<int> digits(QStringView s, qsizetype at, qsizetype count)
{
    if (at < 0 || at + count > s.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool charAt(QStringView s, qsizetype at, char16_t c)
{
    return at < s.size() && s[at] == c;
}

/// The time of day after a date: "HH:mm", then optionally ":ss" with a
/// fraction, then optionally "Z" or a zone "+hh", "+hhmm" or "+hh:mm", to
/// the end of the text.
bool validTimeFrom(QStringView s, qsizetype at)
{
    const auto hours = digits(s, at, 2);
    const auto minutes = digits(s, at + 3, 2);
    if (!hours || !charAt(s, at + 2, u':') || !minutes)
        return false;
    qsizetype i = at + 5;
    int seconds = 0;
    if (charAt(s, i, u':')) {
        const auto sec = digits(s, i + 1, 2);
        if (!sec)
            return false;
        seconds = *sec;
        i += 3;
        if (charAt(s, i, u'.') || charAt(s, i, u',')) {
            const qsizetype first = ++i;
            while (digits(s, i, 1))
                ++i;
            if (i == first)
                return false;
        }
    }
    if (charAt(s, i, u'Z')) {
        ++i;
    } else if (charAt(s, i, u'+') || charAt(s, i, u'-')) {
        if (!digits(s, i + 1, 2))
            return false;
        i += 3;
        if (i < s.size()) {
            if (charAt(s, i, u':'))
                ++i;
            if (!digits(s, i, 2))
                return false;
            i += 2;
        }
    }
    return i == s.size() && QTime::isValid(*hours, *minutes, seconds);
}

} // namespace

QString billDate(const QString &saleDate)
{
    // A date, optionally followed by a time of day (blank or "T"), seconds,
    // a fraction and a zone; the date part is shown as written, never moved
    // into another zone. Read by hand: the export formats thousands of these.
    const QStringView text = QStringView(saleDate).trimmed();
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    if (year && month && day && charAt(text, 4, u'-') && charAt(text, 7, u'-')) {
        const QDate date(*year, *month, *day);
        const bool timeOk
            = text.size() == 10 || ((charAt(text, 10, u'T') || charAt(text, 10, u' ')) && validTimeFrom(text, 11));
        if (date.isValid() && timeOk)
            return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return saleDate.size() < 10 ? saleDate : saleDate.left(10);
}

QString paymentLabel(const QString &method)
{
    return PaymentMethodLook::label(method);
}

QColor paymentColor(const QString &method)
{
    return PaymentMethodLook::color(method);
}

QString wholeRupees(double amount)
{
    return fmtMoney(amount);
}

QString rupees2(double amount)
{
    return fmtMoneyPaise(amount);
}

bool showsDue(double dueAmount, bool cancelled)
{
    return !cancelled && dueAmount > kDueEpsilon;
}

} // namespace SaleHistoryFormat
