/*
 * Serves a byte array for reading and refuses to seek back once its last byte has been read.
 */
#include "send_once_body.h"

#include <algorithm>
#include <cstring>

SendOnceBody::SendOnceBody(QByteArray data, QObject *parent)
    : QIODevice(parent)
    , _data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

bool SendOnceBody::seek(qint64 pos)
{
    // Until the end is reached a rewind still works, and seeking to the end itself stays allowed
    // afterwards.
    if (_served && pos < _data.size()) {
        _refusedReplay = true;
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 SendOnceBody::readData(char *data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 n = std::min<qint64>(maxSize, _data.size() - at);
    if (n <= 0)
        return 0;
    std::memcpy(data, _data.constData() + at, static_cast<size_t>(n));
    if (at + n >= _data.size())
        _served = true;
    return n;
}

qint64 SendOnceBody::writeData(const char *, qint64)
{
    return -1;
}
