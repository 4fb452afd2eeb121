#pragma once

#include <QString>

#include <optional>

/// The one failure type of backend calls: a text ready to show, and the HTTP
/// status when a server answered. Services raise it too, without a status.
/// Most messages come from a server, so the text is made safe to show here,
/// once for every caller (see `shownText`).
class ApiException
{
public:
    /// The longest message shown, in characters; a longer one ends in "…".
    static constexpr qsizetype kMaxMessageLength = 300;

    ApiException() = default;
    explicit ApiException(const QString &message, std::optional<int> statusCode = std::nullopt)
        : message(shownText(message))
        , statusCode(statusCode)
    {
    }

    /// A server's text as a user may see it: control characters dropped (line
    /// breaks and tabs become blanks), bidirectional embeddings, overrides and
    /// isolates dropped so no text shows reversed, blanks trimmed, at most
    /// kMaxMessageLength characters.
    static QString shownText(const QString &text);

    /// A server's message, or `fallback` when nothing of it is left to show
    /// (an empty text, or one of control and direction characters only):
    ///   ("No stock", "Failed") -> "No stock";  ("\u202E\n", "Failed") -> "Failed"
    static ApiException withFallback(
        const QString &message, const QString &fallback, std::optional<int> statusCode = std::nullopt);

    /// An answer that is not JSON or not of the agreed shape.
    static ApiException invalidResponse() { return ApiException(QStringLiteral("Invalid response from server")); }

    /// What a view shows when it puts the failure itself into a text.
    QString toString() const { return message; }

    QString message;
    std::optional<int> statusCode;
};
