#pragma once

#include <QString>

#include <optional>

/// The login form's checks; none means the field is fine.
///   " 9876543210 " -> none, "987654321" -> "Enter a valid 10-digit number",
///   "   " -> "Mobile number is required"
std::optional<QString> validateLoginMobile(const QString &text);
/// Blanks count as a password: only an empty field is refused.
std::optional<QString> validateLoginPassword(const QString &text);
