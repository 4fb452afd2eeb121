#include "sale_math.h"

#include "json_read.h"

#include <algorithm>
#include <cmath>

double _r2(double x)
{
    return std::round(x * 100) / 100;
}

SaleTotals saleTotals(const QList<SaleLine> &lines, double discount, double paid)
{
    double linesSum = 0;
    double gstSum = 0;
    for (const SaleLine &line : lines) {
        const double amount = _r2(static_cast<double>(line.qty) * line.mrp);
        const double gst = _r2(amount * line.gst / 100);
        linesSum += amount;
        gstSum += gst;
    }
    SaleTotals t;
    t.subtotal = _r2(linesSum);
    t.gst = _r2(gstSum);
    t.total = _r2(std::max(0.0, t.subtotal + t.gst - discount));
    t.due = _r2(std::max(0.0, t.total - paid));
    return t;
}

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
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

std::optional<double> parseAmountText(const QString &text)
{
    return Json::parseDoubleText(text);
}

double effectivePaid(const QString &paidText, const QString &paymentMethod, double total)
{
    if (const auto paid = parseAmountText(paidText))
        return *paid;
    return paymentMethod == QLatin1String("credit") ? 0.0 : total;
}
