#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// The readers for the answers that expect the exact JSON kind: a value of
/// another kind is refused (a missing key or null is not). The JSON parser
/// keeps no difference between 5 and 5.0, so a whole real reads as an integer.
namespace StrictJson
{

/// Thrown by the readers below; the caller turns it into its own fixed text.
struct WrongKind {
    QString key;
};

/// An integer, or `fallback` when missing or null; a text "5" or 5.5 throws.
int integer(const QJsonObject &o, const QString &key, int fallback = 0);
/// Any number as a real, or 0 when missing or null.
double number(const QJsonObject &o, const QString &key);
/// A text, or none when missing or null.
std::optional<QString> text(const QJsonObject &o, const QString &key);
/// `integer` for a count, which is never below 0: a negative one throws.
int count(const QJsonObject &o, const QString &key);
/// Only checks the kind of a key the reader does not keep.
void requireInteger(const QJsonObject &o, const QString &key);
void requireCount(const QJsonObject &o, const QString &key);
void requireText(const QJsonObject &o, const QString &key);

} // namespace StrictJson
