#pragma once

#include "api_exception.h"
#include "future.h"
#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// How the inventory services send their requests and read the common parts
/// of an answer.
namespace ServiceAnswer
{

/// The failure of an answer whose shape is not the one agreed (a list key
/// holding a text, a text key holding a number); the same words the client
/// uses for an unreadable answer.
ApiException malformed();

/// None when "success" is exactly true. Otherwise the failure to raise: the
/// answer's "message" when it is a text of which something shows, `fallback`
/// when it shows nothing or is missing or null, and a malformed answer when
/// it is of another kind; a refusal when "success" is false, of unknown
/// outcome when it is not a boolean, and malformed for the client's own
/// answer to an empty body or a bare array.
std::optional<ApiException> failureOf(const QJsonObject &answer, const QString &fallback);

/// The answer itself when it reports success, else its failure ("Request
/// failed" when it names none).
Future<QJsonObject> checked(const QJsonObject &answer);

/// Posts `body` to `path` and reads the answer through `checked`.
Future<QJsonObject> checkedPost(const QString &path, const OrderedJson &body);
/// The same for a call whose answer carries nothing past its success.
Future<Done> checkedPostDone(const QString &path, const OrderedJson &body);

/// The list under `key`: a missing or null key gives an empty list, any
/// other kind than a list none (malformed), as does an answer the client
/// made up (an empty body, a bare array).
std::optional<QJsonArray> listAt(const QJsonObject &answer, const QString &key);

/// The JSON objects of `listAt`, in order, other entries skipped.
std::optional<QList<QJsonObject>> objectList(const QJsonObject &answer, const QString &key);

/// The objects of `objectList` each read by `read` into an optional `T`;
/// one that does not read gives none for the whole list, as does a list key
/// of another kind.
template <typename T, typename Read>
std::optional<QList<T>> readObjects(const QJsonObject &answer, const QString &key, Read read)
{
    // Straight from the list, without a list of its objects in between.
    const auto list = listAt(answer, key);
    if (!list)
        return std::nullopt;
    QList<T> out;
    out.reserve(list->size());
    for (const QJsonValueConstRef entry : *list) {
        if (!entry.isObject())
            continue;
        std::optional<T> item = read(entry.toObject());
        if (!item)
            return std::nullopt;
        out.append(std::move(*item));
    }
    return out;
}

/// Each object wrapped as a `T`, which reads its keys leniently when asked.
template <typename T> std::optional<QList<T>> wrapEach(const QJsonObject &answer, const QString &key)
{
    return readObjects<T>(answer, key, [](const QJsonObject &o) { return std::optional<T>(T(o)); });
}

/// Each object read with `T::fromJson`; a bad one fails the whole list.
template <typename T> std::optional<QList<T>> readEach(const QJsonObject &answer, const QString &key)
{
    return readObjects<T>(answer, key, [](const QJsonObject &o) { return T::fromJson(o); });
}

/// A list read above as an answer: the list, or a malformed answer.
template <typename T> Future<QList<T>> orMalformed(const std::optional<QList<T>> &list)
{
    return list ? Future<QList<T>>::resolved(*list) : Future<QList<T>>::failed(malformed());
}

/// `readEach` as an answer.
template <typename T> Future<QList<T>> strictList(const QJsonObject &answer, const QString &key)
{
    return orMalformed(readEach<T>(answer, key));
}

/// A JSON array of the ids, in order.
OrderedJson intArray(const QList<int> &ids);

} // namespace ServiceAnswer
