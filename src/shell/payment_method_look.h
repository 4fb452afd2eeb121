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
/// The theme's role for the method ("paymentCash", "paymentUpi", "paymentCard", "paymentCredit", and
/// "paymentOther" for any other), for a style sheet set with `AppTheme::setSheet`.
QString role(const QString &method);
/// Green, blue, teal and amber for the four methods, grey for any other: the colour of `role` in the
/// current look.
QColor color(const QString &method);

} // namespace PaymentMethodLook
