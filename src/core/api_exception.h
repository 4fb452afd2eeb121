#pragma once

#include <QString>

#include <optional>

/// The one failure type of backend calls: a text ready to show, and the HTTP
/// status when a server answered. Services raise it too, without a status.
class ApiException
{
public:
    ApiException() = default;
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt)
        : message(std::move(message)), statusCode(statusCode)
    {
    }

    /// An answer that is not JSON or not of the agreed shape.
    static ApiException invalidResponse() { return ApiException(QStringLiteral("Invalid response from server")); }

    /// What a view shows when it puts the failure itself into a text.
    QString toString() const { return message; }

    QString message;
    std::optional<int> statusCode;
};
