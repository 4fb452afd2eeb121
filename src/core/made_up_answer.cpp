#include "made_up_answer.h"

namespace MadeUpAnswer
{

namespace
{

// A key no backend script writes: a control character cannot start a PHP
// array key by accident, and no reader asks for it.
const QString kMark = QStringLiteral("\u0001made_up_by_client");

} // namespace

QJsonObject forEmptyBody()
{
    return QJsonObject{{QStringLiteral("success"), true}, {kMark, QStringLiteral("empty body")}};
}

QJsonObject forBareArray(const QJsonArray &array)
{
    return QJsonObject{
        {QStringLiteral("success"), true}, {QStringLiteral("data"), array}, {kMark, QStringLiteral("bare array")}};
}

Kind kindOf(const QJsonObject &answer)
{
    const QJsonValue mark = answer.value(kMark);
    if (!mark.isString())
        return Kind::None;
    return mark.toString() == QLatin1String("bare array") ? Kind::BareArray : Kind::EmptyBody;
}

} // namespace MadeUpAnswer
