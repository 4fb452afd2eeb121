#pragma once

#include <QByteArray>
#include <QString>

#include <set>
#include <utility>

/// The writes whose last send got no clear answer, held for as long as the
/// application runs rather than as long as the form that sent them: a sale
/// that may be saved stays in doubt after the bill is cleared, the section
/// left or the dialog closed, so the same request typed in again asks before
/// it goes. `scope` names the kind of write (two kinds may key their
/// requests alike, a booking's id say); `request` is the sender's key.
class UnknownWrites final
{
public:
    bool holds(const QString &scope, const QByteArray &request) const;
    void hold(const QString &scope, const QByteArray &request);
    /// The write is known to be done.
    void release(const QString &scope, const QByteArray &request);
    void clear() { _held.clear(); }

private:
    std::set<std::pair<QString, QByteArray>> _held;
};
