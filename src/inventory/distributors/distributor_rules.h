#pragma once

#include "distributor_model.h"

#include <QList>
#include <QString>

#include <optional>

/// What the distributors panel works out from the list it loaded; the
/// backend keeps the accounts, so these only add, filter and word.
namespace DistributorRules
{

/// The largest payment the panel sends, in rupees: past it a typed figure
/// is a slip of the keyboard, not a settlement.
inline constexpr double kMaxPayment = 1e9;

/// The distributors whose name (any case) or phone holds the trimmed
/// search, highest due first; ties keep the loaded order.
///   " ALPHA " finds "Alpha Agencies"; "98" finds the phone "9812…"
QList<DistributorModel> filtered(const QList<DistributorModel> &all, const QString &search);

/// The sum of the dues above 0; advances add nothing.
double totalPayable(const QList<DistributorModel> &all);

/// The refusal shown instead of asking, for a distributor with bills or a
/// due above 0; none when the delete may be asked for.
///   "Cannot delete "Acme" — 2 bill(s), ₹4501 due. Clear dues first."
std::optional<QString> deleteRefusal(const DistributorModel &distributor);

/// A payment amount as typed: the number, or the text that says why not.
struct Amount {
    std::optional<double> value;
    QString error;
};
/// Blanks around are ignored and "1e3" reads 1000; the amount must be a
/// finite number above 0 with at most two decimals and below kMaxPayment.
Amount paymentAmount(const QString &text);

} // namespace DistributorRules
