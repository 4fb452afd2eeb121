/*
 * Holds the shared reading rules of the sales records. A text of the wrong kind and a number out
 * of range both end as a SaleReadError, so a caller needs to catch only one type. Numbers are
 * noted in a Json::Checked while they are read and judged afterwards by _requireInRange, whereas
 * _invoiceNo answers with none instead of throwing.
 */
#include "sale_readers.h"

#include "json_read.h"

namespace Sales {

SaleReadError::SaleReadError(const QString &key)
    : std::runtime_error(QStringLiteral("unexpected JSON kind for \"%1\"").arg(key).toStdString())
{
}

// Takes the wrapper Message so that a finished text is not mistaken for a key and put into the
// JSON kind wording.
SaleReadError::SaleReadError(const Message &message) : std::runtime_error(message.text) {}

SaleReadError SaleReadError::outOfRange(const QString &record)
{
    return SaleReadError(Message{QStringLiteral("a number out of range in %1").arg(record).toStdString()});
}

int _asInt(const QJsonValue &v)
{
    return Json::toInt(v);
}

double _asDouble(const QJsonValue &v)
{
    return Json::toDouble(v);
}

QString _textOrMissing(const QJsonObject &o, const QString &key, const QString &fallback)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        throw SaleReadError(key);
    // An empty text comes back empty, not as the fallback.
    return v.toString();
}

void _requireInRange(const Json::Checked &checked, const QString &record)
{
    if (!checked.ok())
        throw SaleReadError::outOfRange(record);
}

} // namespace Sales

namespace Sales {

std::optional<QString> _invoiceNo(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    // Code points, not UTF-16 units: a character stored as a surrogate pair counts once towards
    // the limit and is tested whole.
    const QList<uint> characters = text.toUcs4();
    if (characters.isEmpty() || characters.size() > kInvoiceNoLimit)
        return std::nullopt;
    for (const uint c : characters) {
        // Control, format (direction marks) and unassigned characters print as nothing or garble the
        // chip; a replacement character stands for what the text lost on its way.
        if (!QChar::isPrint(char32_t(c)) || c == QChar::ReplacementCharacter)
            return std::nullopt;
    }
    return text;
}

} // namespace Sales
