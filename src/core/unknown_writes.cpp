#include "unknown_writes.h"

bool UnknownWrites::holds(const QString &scope, const QByteArray &request) const
{
    return _held.count({ scope, request }) > 0;
}

void UnknownWrites::hold(const QString &scope, const QByteArray &request, std::optional<Evidence> evidence)
{
    _held[{ scope, request }] = std::move(evidence);
}

void UnknownWrites::release(const QString &scope, const QByteArray &request)
{
    _held.erase({ scope, request });
}

UnknownWrites::Evidence UnknownWrites::evidenceFor(const WriteMark &mark, const QString &seenText) const
{
    Evidence out { mark, std::nullopt, seenText };
    if (mark.mark.isEmpty())
        return out;
    // A fresh mark may still be on show: the next number the counter knows
    // can be stale, and a record under it landed already.
    if (const auto read = _lastShown.constFind(mark.list); read != _lastShown.cend())
        out.before = int(read->count(mark.mark));
    else if (mark.fresh)
        out.before = 0;
    return out;
}

QStringList UnknownWrites::shown(const QString &list, const QStringList &marks)
{
    QStringList told;
    // Two doubts with one mark need two more records: one shown record proves only one write.
    QHash<QString, int> claimed;
    for (auto it = _held.begin(); it != _held.end();) {
        const std::optional<Evidence> &e = it->second;
        if (!e || e->mark.list != list || !e->before || e->mark.mark.isEmpty()) {
            ++it;
            continue;
        }
        const int now = int(marks.count(e->mark.mark));
        int &taken = claimed[e->mark.mark];
        if (now > *e->before + taken) {
            ++taken;
            told.append(e->seenText);
            it = _held.erase(it);
        } else {
            ++it;
        }
    }
    _lastShown.insert(list, marks);
    return told;
}
