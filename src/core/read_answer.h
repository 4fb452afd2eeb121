#pragma once

#include "api_exception.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// How every list and figure read judges an answer before its rows are
/// read: a refusal or an answer that cannot be true is a failure, never an
/// empty list, so no view invites the user to add again what is stored.
namespace ReadAnswer
{

/// The failure of a read that the client answered itself (an empty body, a
/// bare array where no list is read from "data"): an invalid answer with
/// `failureText`, or "Invalid response from server" when that is empty.
ApiException madeUp(const QString &failureText);

/// The refusal in an answer: "success" given and not the JSON value true.
/// It carries the answer's "message" when something of it shows, else
/// `failureText`. An answer the client made up is `madeUp`, never a read:
///   {"success": false, "message": "No access"} -> "No access"
///   {"success": "true"}                        -> failureText
///   an empty 200 body, or []                   -> madeUp(failureText)
///   {"doctors": []}                            -> none
std::optional<ApiException> refusal(const QJsonObject &answer, const QString &failureText);

/// Why an answer cannot give the list under `key`, or none when it can:
/// its refusal; no list (missing or null) unless it says "success": true,
/// which reads as an empty list; a value of another kind. The last two fail
/// with `failureText`. A bare array is a list only under "data".
///   {"doctors": [...]} -> none;  {"success": true} -> none (empty)
///   {} -> failureText;  {"doctors": "x"} -> failureText
///   an empty 200 body -> madeUp;  [] -> none for "data", else madeUp
std::optional<ApiException> listFault(const QJsonObject &answer, const QString &key, const QString &failureText);

/// Appends the rows of a page's list under `key` to `rows`, each entry read
/// by `Row::fromJson(object, error)`. A missing or null list is no rows. A
/// list of another kind, an entry that is not an object (`entry` names one)
/// or an entry its reader refuses gives false and an `error` text:
///   {"slots": [{...}, {...}]} -> 2 rows;  {} -> no rows
///   {"slots": {}}   -> false, "\"slots\" is not a list"
///   {"slots": [3]}  -> false, "a slot entry is not an object"
template <typename Row>
bool readRows(const QJsonObject &answer, const QString &key, const QString &entry, QList<Row> &rows, QString *error)
{
    const QJsonValue list = answer.value(key);
    if (list.isUndefined() || list.isNull())
        return true;
    if (!list.isArray()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a list").arg(key);
        return false;
    }
    const QJsonArray items = list.toArray();
    rows.reserve(rows.size() + items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject()) {
            if (error)
                *error = QStringLiteral("a %1 entry is not an object").arg(entry);
            return false;
        }
        std::optional<Row> row = Row::fromJson(item.toObject(), error);
        if (!row)
            return false;
        rows.append(std::move(*row));
    }
    return true;
}

/// True when two rows carry the same key. `keyOf` gives a row's key, or
/// none for a row without one (an id of 0), which repeats nothing.
template <typename T, typename KeyOf> bool repeatsKey(const QList<T> &rows, KeyOf keyOf)
{
    using Key = typename decltype(keyOf(rows.front()))::value_type;
    QSet<Key> seen;
    seen.reserve(rows.size());
    for (const T &row : rows) {
        const auto key = keyOf(row);
        if (!key)
            continue;
        const qsizetype before = seen.size();
        seen.insert(*key);
        if (seen.size() == before)
            return true;
    }
    return false;
}

/// `repeatsKey` for an integer id, where ids of 0 or less are no ids.
template <typename T, typename IdOf> bool repeatsId(const QList<T> &rows, IdOf idOf)
{
    return repeatsKey(rows, [&idOf](const T &row) {
        const int id = idOf(row);
        return id > 0 ? std::optional<int>(id) : std::nullopt;
    });
}

/// True when a page of `rows` read from `answer` (whose "total_count" the
/// page reader made `totalCount`) cannot be true: a total below 0, more rows
/// than that total, or none at all while the total says rows lie from
/// `offset` on. Without a "total_count", or with one of 0 (the backend's "no
/// count kept"), there is nothing to hold the rows against.
///   rows 31, total 30 -> true;  rows 0, total 30, offset 0 -> true
///   rows 0, total 30, offset 30 -> false;  total -4 -> true
bool pageContradicts(const QJsonObject &answer, qsizetype rows, int totalCount, int offset);

} // namespace ReadAnswer
