/*
 * Works out what the panel shows and permits from distributors already loaded and from typed text.
 * The functions are independent of each other, keep no state and send nothing; refusals come back
 * as text for the caller to display.
 */
#include "distributor_rules.h"
#include "formats.h"

#include "json_read.h"
#include "money_input.h"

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
    // The sort has to be stable, or distributors with equal dues could swap places between two
    // redraws.
    std::stable_sort(
        out.begin(), out.end(), [](const DistributorModel &a, const DistributorModel &b) { return a.due > b.due; });
    return out;
}

// Dues of 500, -200 and 300 give 800, not 600: one distributor's advance does not lower what is
// owed to another.
double totalPayable(const QList<DistributorModel> &all)
{
    double sum = 0;
    for (const DistributorModel &d : all)
        if (d.due > 0)
            sum += d.due;
    return sum;
}

std::optional<QString> deleteRefusal(const DistributorModel &distributor)
{
    // Either condition alone refuses: one bill with nothing due is refused, while no bills and a
    // due of -50 passes.
    if (distributor.bills < 1 && !(distributor.due > 0))
        return std::nullopt;
    return QStringLiteral("Cannot delete \"") + distributor.name + QStringLiteral("\" \u2014 ")
        + QString::number(distributor.bills) + QStringLiteral(" bill(s), ") + fmtAmount(distributor.due)
        + QStringLiteral(" due. Clear dues first.");
}

Amount paymentAmount(const QString &text)
{
    const MoneyInput::Reading typed = MoneyInput::read(text);
    // The reader's own message comes first, as it says more than the general one below, which
    // covers blank input and amounts of 0 or less.
    if (typed.refused())
        return { std::nullopt, *typed.problem };
    if (!typed.value || !(*typed.value > 0))
        return { std::nullopt, QStringLiteral("Enter a valid amount") };
    // The limit itself is refused: 999999999.99 passes and 1000000000 does not.
    if (*typed.value >= kMaxPayment)
        return { std::nullopt, QStringLiteral("Amount is too large") };
    return { *typed.value, QString() };
}

} // namespace DistributorRules
