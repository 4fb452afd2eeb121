/*
 * Checks each password field by itself, testing for empty text first, so an empty field asks for
 * input instead of reporting its length or a mismatch.
 */
#include "password_validation.h"

QString PasswordValidation::current(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Enter your current password") : QString();
}

QString PasswordValidation::newPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Enter a new password");
    // "abc" gives the message, "abcd" passes.
    return text.size() < 4 ? QStringLiteral("Minimum 4 characters") : QString();
}

QString PasswordValidation::confirmation(const QString &text, const QString &newPassword)
{
    if (text.isEmpty())
        return QStringLiteral("Confirm your new password");
    return text != newPassword ? QStringLiteral("Passwords do not match") : QString();
}
