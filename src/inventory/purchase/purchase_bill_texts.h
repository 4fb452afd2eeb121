#pragma once

#include <QJsonObject>
#include <QString>

/// The texts of the bills list and of one bill's lines, read from the maps
/// as the backend sent them.
namespace PurchaseBillTexts
{

/// The invoice number; else "Acme • 2024-06-01 10:15:00", "Acme", the date,
/// or "No invoice".
QString title(const QJsonObject &bill);
/// "Acme • 2024-06-01 • 3 items • 24 strips"; the distributor only when the
/// title shows the invoice number.
QString subtitle(const QJsonObject &bill);
/// 120 -> "₹120", 12.5 -> "₹12.50".
QString money(double v);
/// "purchase_rate", else "rate".
double lineRate(const QJsonObject &line);
/// "10", or "10+2" with free strips.
QString lineQty(const QJsonObject &line);
/// Bought strips times the rate; free strips cost nothing.
double lineAmount(const QJsonObject &line);

} // namespace PurchaseBillTexts
