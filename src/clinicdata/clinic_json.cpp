/*
 * Turns single JSON values into the types of the clinic records, in two manners. The lenient
 * readers give none, 0 or false for what they can't use, so a record survives an odd value. The
 * strict readers return false, leave `out` as it was and name the key in `error`, so that the
 * caller can give up the whole record.
 */
#include "clinic_json.h"

#include "api_exception.h"
#include "formats.h"
#include "json_read.h"

#include <cmath>
#include <limits>

namespace ClinicJson
{

std::optional<double> amount(const QJsonValue &v)
{
    const std::optional<double> d = Json::toOptDouble(v);
    // The bound itself is already out, and fabs applies it to negative amounts as well.
    if (!d || std::fabs(*d) >= kAmountBound)
        return std::nullopt;
    return d;
}

qint64 paise(std::optional<double> amount)
{
    // NaN compares false with the bound, so isfinite has to catch it before the conversion to a
    // whole number.
    if (!amount || !std::isfinite(*amount) || std::fabs(*amount) >= kAmountBound)
        return 0;
    return toPaise(*amount);
}

bool slotFlag(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() == 1.0;
    if (v.isString()) {
        const QString s = v.toString();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("TRUE");
    }
    return false;
}

static void notText(const QString &key, QString *error)
{
    if (error)
        *error = QStringLiteral("\"%1\" is not a text").arg(key);
}

bool strictOptText(const QJsonObject &o, const QString &key, std::optional<QString> &out, QString *error)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        out.reset();
        return true;
    }
    if (!v.isString()) {
        notText(key, error);
        return false;
    }
    out = v.toString();
    return true;
}

bool strictText(const QJsonObject &o, const QString &key, QString &out, const QString &fallback, QString *error)
{
    std::optional<QString> text;
    if (!strictOptText(o, key, text, error))
        return false;
    // Only a missing or null key takes the fallback; an empty text counts as sent and stays empty.
    out = text.value_or(fallback);
    return true;
}

std::optional<QString> optTextForm(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return Json::textForm(v);
}

bool strictCount(const QJsonObject &o, const QString &key, int &out, QString *error)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        out = 0;
        return true;
    }
    // The kind is tested first, so the text "12" is refused whatever toOptInt makes of texts.
    const std::optional<int> n = v.isDouble() ? Json::toOptInt(v) : std::nullopt;
    if (!n) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an integer").arg(key);
        return false;
    }
    out = *n;
    return true;
}

std::optional<QString> message(const QJsonObject &answer)
{
    const std::optional<QString> text = Json::toOptText(answer.value(QStringLiteral("message")));
    // A message of nothing but control or direction characters would show as an empty error.
    if (!text || ApiException::shownText(*text).isEmpty())
        return std::nullopt;
    // The text goes back as it was sent; the cleaned form above serves only to test that something
    // shows.
    return text;
}

} // namespace ClinicJson
