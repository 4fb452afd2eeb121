#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <optional>

/// The lenient and strict readers of backend JSON, in one place.
///
/// Lenient integers accept a JSON integer or the text of one. Qt's parser
/// cannot tell 12 from 12.0, so a whole-valued real also reads as that
/// integer; any other real, a non-integer text or another kind reads as 0
/// (or as no value for the optional form). Values outside the int range
/// read as 0 rather than wrapping.
///   12 -> 12, "12" -> 12, 12.0 -> 12, 12.5 -> 0, "12.5" -> 0, true -> 0
namespace Json
{

/// Only the JSON value true counts; the text "true" or the number 1 do not.
bool isSuccess(const QJsonObject &answer);

/// A key is present when its value is neither missing nor null.
bool isPresent(const QJsonObject &o, const QString &key);

int toInt(const QJsonValue &v);
std::optional<int> toOptInt(const QJsonValue &v);

/// For the readers that truncate reals: 3.9 -> 3, "3.9" -> 3, -2.5 -> -2.
/// NaN, infinities and values outside the int range read as 0.
int toIntTruncated(const QJsonValue &v);
std::optional<int> toOptIntTruncated(const QJsonValue &v);

/// Amounts: any finite number or numeric text ("12.50", " 3 ", "1e3"); else 0.
double toDouble(const QJsonValue &v);
std::optional<double> toOptDouble(const QJsonValue &v);

/// Flags: true, 1 or "1".
bool toFlag(const QJsonValue &v);

/// A JSON text, else the fallback (missing, null and other kinds alike).
QString toText(const QJsonValue &v, const QString &fallback = QString());
/// A JSON text, else none.
std::optional<QString> toOptText(const QJsonValue &v);

/// The text form of any scalar: texts as they are, 12 -> "12", 12.5 -> "12.5",
/// true -> "true"; missing and null give the fallback.
QString textForm(const QJsonValue &v, const QString &fallback = QString());

/// The integer parse of a text: optional blanks around an optional sign and digits.
std::optional<int> parseIntText(const QString &s);
/// A finite number from a text, accepting the forms "12", "-1.5", ".5", "1e3".
std::optional<double> parseDoubleText(const QString &s);
/// The same of a text given as its UTF-8 bytes, with the same results.
std::optional<int> parseIntText(QByteArrayView utf8);
std::optional<double> parseDoubleText(QByteArrayView utf8);

QJsonArray toArray(const QJsonValue &v);
QJsonObject toObject(const QJsonValue &v);

/// One value of an answer as a reader sees it, whether it came through
/// QJsonValue or straight from the answer's bytes: nothing (a missing key),
/// null, a boolean, a number, a text, or another kind (an array or an object).
struct Scalar {
    enum class Kind { Missing, Null, Bool, Number, Text, Other };
    Kind kind = Kind::Missing;
    bool boolean = false;
    double number = 0.0;
    QString text;
    /// A text read straight from an answer's bytes is kept as those bytes
    /// (UTF-8, valid while its reader lives) and `text` stays empty: a
    /// figure sent quoted is then read without a QString made only to be
    /// parsed. `string()` gives the text either way.
    QByteArrayView utf8;
    bool ascii = false;

    static Scalar of(const QJsonValue &v);
    bool isNull() const { return kind == Kind::Null; }
    /// The text of a `Text`, however it was read.
    QString string() const;
    /// The same value as a QJsonValue; another kind becomes an empty array,
    /// which every reader here reads as it reads any array or object.
    QJsonValue toJsonValue() const;
};

/// `toText` and `textForm` of a scalar, with the same results.
QString toText(const Scalar &v, const QString &fallback = QString());
QString textForm(const Scalar &v, const QString &fallback = QString());

/// The largest amount of rupees (either sign) an answer may carry; past it a
/// figure is a fault of the backend, not a sale.
inline constexpr double kAmountLimit = 1e12;
/// The largest stock quantity (either sign) in tabs.
inline constexpr int kQuantityLimit = 1'000'000'000;
inline constexpr int kIntMax = std::numeric_limits<int>::max();

/// The range-checked readers of one backend record. Each reads leniently as
/// above (a missing key, another kind or an unreadable text give the
/// fallback or none), but a number outside its range also marks the record
/// as unreadable: the caller then refuses the whole answer as invalid.
///
///   Json::Checked c;
///   item.qty = c.count(o.value("qty"));
///   item.total = c.amount(o.value("total"));
///   if (!c.ok()) return std::nullopt;
///
/// Whole reals read as integers (17.0 -> 17); other reals read as the
/// fallback, as `toInt` reads them, unless they are out of range.
class Checked final
{
public:
    /// A count or an id: a whole number from 0 to `max`.
    int count(const QJsonValue &v, int max = kIntMax, int fallback = 0);
    int count(const Scalar &v, int max = kIntMax, int fallback = 0);
    std::optional<int> optCount(const QJsonValue &v, int max = kIntMax);
    /// A count truncated toward zero (3.9 -> 3), from 0 to `max`.
    int truncatedCount(const QJsonValue &v, int max = kIntMax, int fallback = 0);
    /// A whole number from `min` to `max`.
    int whole(const QJsonValue &v, int min, int max, int fallback = 0);
    int whole(const Scalar &v, int min, int max, int fallback = 0);
    std::optional<int> optWhole(const QJsonValue &v, int min, int max);
    std::optional<int> optWhole(const Scalar &v, int min, int max);
    /// An amount (rupees, a rate, a percentage) within ±kAmountLimit.
    double amount(const QJsonValue &v, double fallback = 0.0);
    double amount(const Scalar &v, double fallback = 0.0);
    std::optional<double> optAmount(const QJsonValue &v);
    std::optional<double> optAmount(const Scalar &v);

    /// False once any read above was out of its range.
    bool ok() const { return _ok; }

private:
    template <typename Text> std::optional<int> _wholeText(const Text &text, int min, int max);
    std::optional<int> _wholeNumber(double d, int min, int max);
    std::optional<double> _amountIn(std::optional<double> d);

    bool _ok = true;
};

} // namespace Json
