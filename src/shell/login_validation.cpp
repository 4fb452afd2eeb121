/*
 * Checks the two login fields as plain functions of their text, each returning the message to show
 * or nothing.
 */
#include "login_validation.h"

std::optional<QString> validateLoginMobile(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Mobile number is required");
    // Starts from the length, then each character can only turn it false; digits of other scripts
    // are refused too.
    bool digitsOnly = trimmed.size() == 10;
    for (QChar ch : trimmed)
        digitsOnly = digitsOnly && ch >= u'0' && ch <= u'9';
    if (!digitsOnly)
        return QStringLiteral("Enter a valid 10-digit number");
    return std::nullopt;
}

std::optional<QString> validateLoginPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Password is required");
    return std::nullopt;
}
