#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

/// How the record a write makes shows in the list it lands in, so that a read
/// of that list can prove that a write in doubt landed. Only what identifies
/// the record goes into `mark`: a read showing one more record with the mark
/// than the list held when the write went is the write itself.
struct WriteMark {
    /// The list, as the reads that report to `UnknownWrites::shown` name it ("sales").
    QString list;
    /// What the record carries there, made by the same function the list's reader uses for each row.
    QString mark;
    /// No record could carry the mark before the write (it holds the number
    /// the backend named for the next record), so it needs no earlier read.
    bool fresh = false;
};

/// The writes whose last send got no clear answer, held for as long as the
/// application runs rather than as long as the form that sent them: a sale
/// that may be saved stays in doubt after the bill is cleared, the section
/// left or the dialog closed, so the same request typed in again asks before
/// it goes. `scope` names the kind of write (two kinds may key their
/// requests alike, a booking's id say); `request` is the sender's key.
///
/// A doubt goes when the same request is done, or when a read of the list the
/// write lands in shows its record (`shown`).
class UnknownWrites final
{
public:
    /// What a write sent with a mark knew of its list when it went.
    struct Evidence {
        WriteMark mark;
        /// Records of the list carrying the mark at the send; none when the list was not read yet.
        std::optional<int> before;
        /// What the clerk is told when a read shows the write landed.
        QString seenText;
    };

    bool holds(const QString &scope, const QByteArray &request) const;
    void hold(const QString &scope, const QByteArray &request, std::optional<Evidence> evidence = std::nullopt);
    /// The write is known to be done.
    void release(const QString &scope, const QByteArray &request);
    void clear() { _held.clear(); }

    /// The evidence a write carrying `mark` takes when it goes.
    Evidence evidenceFor(const WriteMark &mark, const QString &seenText) const;
    /// A whole, unfiltered read of `list` showed records with these marks
    /// (one a row, repeats kept): releases each doubt it proves landed, and
    /// returns what the clerk is told of them.
    QStringList shown(const QString &list, const QStringList &marks);

private:
    std::map<std::pair<QString, QByteArray>, std::optional<Evidence>> _held;
    /// The marks of the last read of each list.
    QHash<QString, QStringList> _lastShown;
};
