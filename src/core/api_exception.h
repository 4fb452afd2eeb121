#pragma once

#include <QString>

#include <optional>

/// The one failure type of backend calls: a text ready to show, the HTTP
/// status when a server answered, and whether the request may still have
/// been carried out. Services raise it too, without a status.
/// Most messages come from a server, so the text is made safe to show here,
/// once for every caller (see `shownText`).
class ApiException
{
public:
    /// The longest message shown, in characters; a longer one ends in "…".
    static constexpr qsizetype kMaxMessageLength = 300;

    /// Refused: the server answered readably that it did not do it. Unknown:
    /// no readable answer came, so a write may have been stored all the same.
    enum class Outcome { Refused, Unknown };

    ApiException() = default;
    /// Without an outcome, a 2xx or 5xx status reads as unknown (a 2xx that
    /// ends in a failure could not be read; a 5xx page may follow a commit),
    /// anything else as refused (a service's own refusal has no status).
    explicit ApiException(const QString &message, std::optional<int> statusCode = std::nullopt,
        std::optional<Outcome> outcome = std::nullopt)
        : message(shownText(message))
        , statusCode(statusCode)
        , outcome(outcome.value_or(outcomeOfStatus(statusCode)))
    {
    }

    static Outcome outcomeOfStatus(std::optional<int> statusCode)
    {
        if (statusCode && ((*statusCode >= 200 && *statusCode <= 299) || *statusCode >= 500))
            return Outcome::Unknown;
        return Outcome::Refused;
    }

    /// A failure after which nobody knows whether the server did the work.
    static ApiException unknown(const QString &message, std::optional<int> statusCode = std::nullopt)
    {
        return ApiException(message, statusCode, Outcome::Unknown);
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
    static ApiException invalidResponse() { return unknown(QStringLiteral("Invalid response from server")); }

    /// What a view shows when it puts the failure itself into a text.
    QString toString() const { return message; }

    bool isUnknownOutcome() const { return outcome == Outcome::Unknown; }

    QString message;
    std::optional<int> statusCode;
    Outcome outcome = Outcome::Refused;
};
