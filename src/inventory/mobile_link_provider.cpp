/*
 * Runs the life of a phone link: create obtains a session and starts the timer, each tick polls
 * that session, and arriving scans go into the inbox and on to a registered handler until a
 * disconnect or a final status stops the timer. Requests note the generation when they start and
 * compare it when they end, because the link may have changed while they were under way. The
 * polling flag keeps a second poll from starting while one is open.
 */
#include "mobile_link_provider.h"

#include <QTimer>

MobileLinkProvider::MobileLinkProvider(QObject *parent)
    : QObject(parent)
{
    _pollTimer = new QTimer(this);
    _pollTimer->setObjectName(QStringLiteral("pollTimer"));
    _pollTimer->setInterval(kPollIntervalMs);
    _pollTimer->setTimerType(Qt::CoarseTimer);
    connect(_pollTimer, &QTimer::timeout, this, &MobileLinkProvider::_poll);
}

MobileLinkProvider::~MobileLinkProvider()
{
    // No disconnect request: the window is going away.
    _pollTimer->stop();
}

bool MobileLinkProvider::isPollTimerRunning() const
{
    return _pollTimer->isActive();
}

int MobileLinkProvider::pollIntervalMs() const
{
    return _pollTimer->interval();
}

void MobileLinkProvider::setPollIntervalForTesting(int ms)
{
    _pollTimer->setInterval(ms);
}

void MobileLinkProvider::_stopTimer()
{
    _pollTimer->stop();
}

void MobileLinkProvider::_startTimer()
{
    // The first tick comes one full period after the start.
    _pollTimer->start();
}

Future<Done> MobileLinkProvider::create()
{
    Future<Done> done;
    _error.reset();
    // A counter, not a flag, because a second create may start before the first has ended.
    ++_pendingCreates;
    emit changed();
    // If two creates both start at generation 4, the first answer opens its link and moves to 5;
    // the second then finds 4 != 5 and has its session closed.
    const quint64 startedAt = _generation;
    _service.create().then(
        this,
        [this, done, startedAt](const MobileLinkSession &session) mutable {
            --_pendingCreates;
            if (startedAt != _generation) {
                // Disconnected or linked by another create meanwhile: this
                // session belongs to nobody, so close it on the backend too.
                _service.disconnect(session.sessionId);
                emit changed();
                done.resolve(Done {});
                return;
            }
            _session = session;
            _status = QStringLiteral("waiting");
            _inbox.clear();
            ++_generation;
            // A poll of the previous link may still be open, and its late answer returns before it
            // clears this flag. Left set, it would keep the new link from ever polling.
            _polling = false;
            _startTimer();
            emit changed();
            done.resolve(Done {});
        },
        [this, done, startedAt](const ApiException &) mutable {
            --_pendingCreates;
            if (startedAt == _generation) {
                _error = QStringLiteral("Could not create link. Check server + retry.");
                _status = QStringLiteral("error");
            }
            emit changed();
            done.resolve(Done {});
        });
    return done;
}

Future<Done> MobileLinkProvider::disconnect()
{
    _stopTimer();
    // The session is taken out before changed() is emitted, so listeners already see no link, and
    // a repeated disconnect sends no second request. The inbox stays readable until the next link
    // opens.
    const std::optional<MobileLinkSession> closed = std::exchange(_session, std::nullopt);
    ++_generation;
    _polling = false;
    _status = QStringLiteral("idle");
    _error.reset();
    emit changed();
    if (!closed)
        return Future<Done>::resolved(Done {});
    return _service.disconnect(closed->sessionId);
}

void MobileLinkProvider::_poll()
{
    if (_polling || !_session)
        return;
    _polling = true;
    const quint64 generation = _generation;
    _service.poll(_session->sessionId)
        .then(
            this,
            [this, generation](const LinkPoll &answer) {
                if (generation != _generation)
                    return; // the link was closed or replaced meanwhile
                _polling = false;
                // Most polls bring nothing new; the views redraw only for news.
                const bool news = answer.status != _status || !answer.scans.isEmpty();
                // Assigned after the comparison above, which needs the old status.
                _status = answer.status;
                if (_status == QLatin1String("closed") || _status == QLatin1String("expired"))
                    _stopTimer();
                // A handler may even delete this object, so the guard is tested before any member
                // is read again.
                QPointer<MobileLinkProvider> alive(this);
                for (const LinkScan &scan : answer.scans) {
                    _inbox.prepend(scan);
                    while (_inbox.size() > kInboxSize)
                        _inbox.removeLast();
                    _deliver(scan);
                    // A handler may close the link; the rest of this answer then belongs to no link.
                    if (alive.isNull() || generation != _generation)
                        break;
                }
                if (alive && news)
                    emit changed();
            },
            [this, generation](const ApiException &e) {
                if (generation != _generation)
                    return;
                _polling = false;
                // Other errors leave the timer and the status alone, so the next tick simply tries
                // again.
                if (e.statusCode == 401) {
                    // The pharmacy's session is over: polling stops and the
                    // link no longer reads as linked.
                    _stopTimer();
                    _status = QStringLiteral("expired");
                    emit changed();
                }
            });
}

void MobileLinkProvider::_deliver(const LinkScan &scan)
{
    const Slot &slot = scan.target == QLatin1String("sale") ? _sale : _purchase;
    if (!slot.isSet())
        return;
    // Called through a copy, because the handler may clear or replace its own slot while it runs.
    const ScanHandler handler = slot.handler;
    handler(scan);
}

void MobileLinkProvider::setSaleScanHandler(QObject *owner, ScanHandler handler)
{
    _sale = { owner, std::move(handler) };
}

void MobileLinkProvider::clearSaleScanHandler(QObject *owner)
{
    // An editor that closes late cannot remove the handler of the one that took its place. A slot
    // whose owner is already gone is emptied whoever asks.
    if (_sale.owner == owner || _sale.owner.isNull())
        _sale = {};
}

void MobileLinkProvider::setPurchaseScanHandler(QObject *owner, ScanHandler handler)
{
    _purchase = { owner, std::move(handler) };
}

void MobileLinkProvider::clearPurchaseScanHandler(QObject *owner)
{
    if (_purchase.owner == owner || _purchase.owner.isNull())
        _purchase = {};
}
