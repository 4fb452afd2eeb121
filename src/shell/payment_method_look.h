#pragma once

#include <QColor>
#include <QString>

/// How a sale's payment method reads and is coloured wherever bills are
/// shown: the bill history and the sales reports alike.
namespace PaymentMethodLook
{

/// "Cash", "UPI", "Card", "Credit" (compared lower-cased), any other method as
/// it is, and "—" for an empty one.
QString label(const QString &method);
/// Green, blue, teal and amber for the four methods, grey for any other.
QColor color(const QString &method);

} // namespace PaymentMethodLook
