#include "unknown_writes.h"

bool UnknownWrites::holds(const QString &scope, const QByteArray &request) const
{
    return _held.count({ scope, request }) > 0;
}

void UnknownWrites::hold(const QString &scope, const QByteArray &request)
{
    _held.insert({ scope, request });
}

void UnknownWrites::release(const QString &scope, const QByteArray &request)
{
    _held.erase({ scope, request });
}
