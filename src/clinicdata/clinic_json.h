#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

/// Readers the clinic records share on top of the client's own (json_read.h).
namespace ClinicJson
{

/// The largest amount the client's readers and writers keep exact; beyond it
/// a real no longer holds whole rupees.
inline constexpr double kAmountBound = 9.0e15;

/// A finite number or numeric text below the bound; anything else is none.
///   500 -> 500, "350.50" -> 350.5, "" -> none, "abc" -> none, 1e300 -> none
std::optional<double> amount(const QJsonValue &v);

/// An amount in paise, as the clinic shows a fee or a paid amount; none,
/// NaN and out-of-bound values give 0: 500.6 -> 50060, 249.995 -> 25000.
qint64 paise(std::optional<double> amount);

/// Slot flags: true, 1, or the texts "1", "true" and "TRUE".
bool slotFlag(const QJsonValue &v);

/// A text key that must hold a text or be missing or null. Missing and null
/// give `fallback`; any other kind gives false and names the key in `error`.
bool strictText(const QJsonObject &o, const QString &key, QString &out, const QString &fallback, QString *error);
bool strictOptText(const QJsonObject &o, const QString &key, std::optional<QString> &out, QString *error);

/// The text form of a scalar (a number becomes its digits); missing and null give none.
std::optional<QString> optTextForm(const QJsonValue &v);

/// An integer key that must be a JSON integer or missing or null (then 0).
bool strictCount(const QJsonObject &o, const QString &key, int &out, QString *error);

/// The text of the message of an answer, when it sent one as a text of
/// which something shows (see `ApiException::shownText`).
std::optional<QString> message(const QJsonObject &answer);

} // namespace ClinicJson
