/*
 * Label and theme role come from one table row per method, and the colour is looked up through
 * that role, so the three answers agree on which method they describe.
 */
#include "payment_method_look.h"
#include "app_theme.h"

namespace PaymentMethodLook
{

namespace
{

struct Look {
    const char *method;
    const char *label;
    const char *role;
};

constexpr Look kLooks[] = {
    { "cash", "Cash", "paymentCash" },
    { "upi", "UPI", "paymentUpi" },
    { "card", "Card", "paymentCard" },
    { "credit", "Credit", "paymentCredit" },
};

const Look *lookOf(const QString &method)
{
    // The table's keys are lower case, so "UPI" matches "upi"; blanks are not trimmed, so " upi"
    // counts as an unknown method.
    const QString m = method.toLower();
    for (const Look &look : kLooks) {
        if (m == QLatin1String(look.method))
            return &look;
    }
    return nullptr;
}

} // namespace

QString label(const QString &method)
{
    if (const Look *look = lookOf(method))
        return QLatin1String(look->label);
    return method.isEmpty() ? QStringLiteral("\u2014") : method;
}

QString role(const QString &method)
{
    const Look *look = lookOf(method);
    return look ? QString::fromLatin1(look->role) : QStringLiteral("paymentOther");
}

QColor color(const QString &method)
{
    return AppTheme::role(AppTheme::current(), role(method));
}

} // namespace PaymentMethodLook
