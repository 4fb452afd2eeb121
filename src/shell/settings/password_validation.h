#pragma once

#include <QString>

/// The password form's checks, on the texts exactly as typed (blanks count,
/// nothing is trimmed). Each gives the field's message, or an empty text.
namespace PasswordValidation
{

QString current(const QString &text);
QString newPassword(const QString &text);
QString confirmation(const QString &text, const QString &newPassword);

} // namespace PasswordValidation
