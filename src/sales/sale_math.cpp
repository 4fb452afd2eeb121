/*
 * Converts prices between numbers and field text, and settles what a sale counts as paid.
 */
#include "sale_math.h"

#include "json_read.h"
#include "money_input.h"

#include <algorithm>
#include <cmath>

QString _numStr(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    if (x == std::trunc(x))
        return QString::number(x, 'f', 0);
    QString s = QString::number(x, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // -0.00001 is formatted as "-0.0000" and stripped to "-0"; the minus sign must go.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

std::optional<double> parseAmountText(const QString &text)
{
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip)
    return Json::parseDoubleText(text);
}

double effectivePaid(const QString &paidText, const QString &paymentMethod, double total)
{
    // A readable 0 counts as an entered amount; only a missing value falls to the payment method.
    if (const auto paid = MoneyInput::read(paidText).value)
        return *paid;
    return paymentMethod == QLatin1String("credit") ? 0.0 : total;
}
