#include "distributor_rules.h"

#include "json_read.h"

#include <algorithm>
#include <cmath>

namespace DistributorRules
{

QList<DistributorModel> filtered(const QList<DistributorModel> &all, const QString &search)
{
    const QString q = search.trimmed().toLower();
    QList<DistributorModel> out;
    for (const DistributorModel &d : all)
        if (q.isEmpty() || d.name.toLower().contains(q) || d.phone.contains(q))
            out.append(d);
    std::stable_sort(
        out.begin(), out.end(), [](const DistributorModel &a, const DistributorModel &b) { return a.due > b.due; });
    return out;
}

double totalPayable(const QList<DistributorModel> &all)
{
    double sum = 0;
    for (const DistributorModel &d : all)
        if (d.due > 0)
            sum += d.due;
    return sum;
}

QString plainRupees(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e15)
        return QStringLiteral("0");
    const double rounded = std::round(amount);
    return QString::number(static_cast<qint64>(rounded == 0 ? 0 : rounded));
}

std::optional<QString> deleteRefusal(const DistributorModel &distributor)
{
    if (distributor.bills < 1 && !(distributor.due > 0))
        return std::nullopt;
    return QStringLiteral("Cannot delete \"") + distributor.name + QStringLiteral("\" \u2014 ")
        + QString::number(distributor.bills) + QStringLiteral(" bill(s), \u20B9") + plainRupees(distributor.due)
        + QStringLiteral(" due. Clear dues first.");
}

Amount paymentAmount(const QString &text)
{
    const std::optional<double> v = Json::parseDoubleText(text.trimmed());
    if (!v || !std::isfinite(*v) || !(*v > 0))
        return { std::nullopt, QStringLiteral("Enter a valid amount") };
    if (*v >= kMaxPayment)
        return { std::nullopt, QStringLiteral("Amount is too large") };
    const double paise = *v * 100;
    // A few units in the last place of slack: 0.29 * 100 is 28.999999999999996.
    if (std::fabs(paise - std::round(paise)) > std::max(1e-6, paise * 1e-15))
        return { std::nullopt, QStringLiteral("Use at most 2 decimals") };
    return { *v, QString() };
}

} // namespace DistributorRules
