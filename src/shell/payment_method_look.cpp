#include "payment_method_look.h"
#include "app_theme.h"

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
        return AppTheme::current().paymentCash;
    if (m == QLatin1String("upi"))
        return AppTheme::current().paymentUpi;
    if (m == QLatin1String("card"))
        return AppTheme::current().paymentCard;
    if (m == QLatin1String("credit"))
        return AppTheme::current().paymentCredit;
    return AppTheme::current().paymentOther;
}

} // namespace PaymentMethodLook
