#include "sale_history_format.h"

#include "invoice_text.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace SaleHistoryFormat {

QString billDate(const QString &saleDate)
{
    // A date, optionally followed by a time of day (blank or "T"), seconds,
    // a fraction and a zone; the date part is shown as written, never moved
    // into another zone.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QString text = saleDate.trimmed();
    const QRegularExpressionMatch m = form.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        bool timeOk = true;
        if (!m.captured(4).isEmpty()) {
            const int seconds = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
            timeOk = QTime::isValid(m.captured(4).toInt(), m.captured(5).toInt(), seconds);
        }
        if (date.isValid() && timeOk)
            return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return saleDate.size() < 10 ? saleDate : saleDate.left(10);
}

QString paymentLabel(const QString &method)
{
    const QString m = method.toLower();
    if (m == QLatin1String("cash"))
        return QStringLiteral("Cash");
    if (m == QLatin1String("upi"))
        return QStringLiteral("UPI");
    if (m == QLatin1String("card"))
        return QStringLiteral("Card");
    if (m == QLatin1String("credit"))
        return QStringLiteral("Credit");
    return method.isEmpty() ? QStringLiteral("\u2014") : method;
}

QColor paymentColor(const QString &method)
{
    const QString m = method.toLower();
    if (m == QLatin1String("cash"))
        return QColor(0x10, 0xB9, 0x81);
    if (m == QLatin1String("upi"))
        return QColor(0x3B, 0xAF, 0xDA);
    if (m == QLatin1String("card"))
        return QColor(0x0F, 0x9D, 0x7A);
    if (m == QLatin1String("credit"))
        return QColor(0xF5, 0x9E, 0x0B);
    return QColor(0x6B, 0x72, 0x80);
}

QString wholeRupees(double amount)
{
    const double rounded = std::isfinite(amount) && std::fabs(amount) < 9.0e15 ? std::round(amount) : 0.0;
    return u'\u20B9' + QString::number(static_cast<qint64>(rounded));
}

QString rupees2(double amount)
{
    return u'\u20B9' + InvoiceText::plainAmount(amount);
}

bool showsDue(double dueAmount, bool cancelled)
{
    return !cancelled && dueAmount > kDueEpsilon;
}

} // namespace SaleHistoryFormat
