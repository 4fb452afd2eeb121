#pragma once

#include <QString>

/// The maker's addresses that the About panel shows and opens: build
/// settings (VELORA_MAKER_WEBSITE, VELORA_MAKER_CONTACT, VELORA_SUPPORT_PHONE).
namespace AboutLinks
{

inline const QString website = QStringLiteral(VELORA_MAKER_WEBSITE);
inline const QString contact = QStringLiteral(VELORA_MAKER_CONTACT);
/// International form: country code, a blank, the number.
inline const QString phone = QStringLiteral(VELORA_SUPPORT_PHONE);

} // namespace AboutLinks
