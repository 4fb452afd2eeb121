#include "payment_method_look.h"

namespace PaymentMethodLook
{

QString label(const QString &method)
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

QColor color(const QString &method)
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

} // namespace PaymentMethodLook
