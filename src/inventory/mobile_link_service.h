#pragma once

#include "future.h"
#include "link_scan.h"
#include "mobile_link_session.h"

#include <QList>
#include <QString>

/// One answer of a poll: the session's state and the scans sent since the last poll.
struct LinkPoll {
    QString status;
    QList<LinkScan> scans;
};

/// The phone link's backend calls, all POSTs to "/mobile_link.php".
class MobileLinkService final
{
public:
    MobileLinkService() = default;

    Future<MobileLinkSession> create() const;
    /// A missing "session_status" reads "closed"; one malformed scan fails the whole answer.
    Future<LinkPoll> poll(const QString &sessionId) const;
    /// Never fails: the link is already closed on this side when it is sent.
    Future<Done> disconnect(const QString &sessionId) const;
};
