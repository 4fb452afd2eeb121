#pragma once

#include <QString>

/// The maker's addresses that the About panel shows and opens.
namespace AboutLinks
{

inline const QString website = QStringLiteral("www.velorapc.in");
inline const QString contact = QStringLiteral("www.velorapc.in/contact");
/// International form: country code, a blank, the number.
inline const QString phone = QStringLiteral("+91 9876543210");

} // namespace AboutLinks
