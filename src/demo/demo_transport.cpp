/*
 * Answers requests on the transport's own thread while a builder thread fills a separate pharmacy
 * and hands it over in two stages through the mutex-guarded `Parts`. `send` compares the part a
 * request needs with `_built` and either answers or queues it. Each handover moves a part into the
 * live server, raises `_built` and then answers the queued requests it now covers. `_server`,
 * `_built` and `_waiting` are touched only on the transport's thread, so they need no lock.
 */
#include "demo_transport.h"

#include "clock.h"

#include <QThread>
#include <QTimer>

#include <utility>

// `_built` keeps its default of whole and there is no builder, so nothing ever waits and `ready`
// is not emitted. The fixed seed repeats the same run of pauses each time.
DemoTransport::DemoTransport(DemoPharmacy pharmacy, const Clock &clock, QObject *parent)
    : QObject(parent), _server(std::in_place, std::move(pharmacy)), _clock(clock), _delays(38)
{
    _elapsed.start();
    DemoPharmacy &p = _server->pharmacy();
    p.stockIndex.prepare(p.stock, p.genericNames);
}

DemoTransport::DemoTransport(DemoSize size, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _server(std::in_place, DemoPharmacy::account(clock.now().date(), clock.now().time()))
    , _built(DemoServer::Part::account)
    , _parts(std::make_shared<Parts>())
    , _clock(clock)
    , _delays(38)
{
    _elapsed.start();
    const QDateTime now = clock.now();
    // The lambda holds its own share of `Parts`, so the transport may drop its share while the
    // builder is still finishing.
    _builder = QThread::create([this, parts = _parts, now, size] {
        DemoPharmacy p = DemoPharmacy::account(now.date(), now.time());
        DemoPharmacy::buildClinic(p, size);
        {
            QMutexLocker locked(&parts->lock);
            // A copy, because the builder goes on to add the shop to `p`.
            parts->clinic = p;
        }
        // Posted to this thread; the transport waits for the builder before it goes.
        QMetaObject::invokeMethod(this, &DemoTransport::_takeClinic, Qt::QueuedConnection);
        DemoPharmacy::buildShop(p, size);
        p.stockIndex.prepare(p.stock, p.genericNames);
        QMutexLocker locked(&parts->lock);
        parts->whole = std::move(p);
    });
    connect(_builder, &QThread::finished, this, &DemoTransport::_takeBuilt);
}

void DemoTransport::startBuilding()
{
    // The finished check matters between the thread's end and `_takeBuilt`: without it the thread
    // would start again and build everything twice.
    if (_builder && !isReady() && !_builder->isRunning() && !_builder->isFinished())
        _builder->start();
}

bool DemoTransport::isBuilding() const
{
    return _builder && _builder->isRunning();
}

DemoTransport::~DemoTransport()
{
    if (_builder) {
        // The builder posts to this object, so it must end first; a thread never started returns
        // from the wait at once.
        _builder->wait();
        delete _builder;
    }
}

DemoServer &DemoTransport::server()
{
    if (!isReady()) {
        startBuilding();
        _builder->wait();
        // Taken directly, because the queued calls cannot run while this thread blocks. When they
        // arrive later they find the work done and return.
        _takeBuilt();
    }
    return *_server;
}

void DemoTransport::setDelayRange(int fromMs, int toMs)
{
    _fromMs = fromMs;
    _toMs = std::max(fromMs, toMs);
}

void DemoTransport::_takeClinic()
{
    if (_built != DemoServer::Part::account || !_parts)
        return;
    {
        QMutexLocker locked(&_parts->lock);
        if (!_parts->clinic)
            return;
        _server->pharmacy().takeClinic(std::move(*_parts->clinic));
        _parts->clinic.reset();
    }
    _built = DemoServer::Part::clinic;
    _answerWaiting();
}

void DemoTransport::_takeBuilt()
{
    // Covers a clinic handover that is still queued, so the parts go in by order.
    _takeClinic();
    if (isReady() || !_parts)
        return;
    {
        QMutexLocker locked(&_parts->lock);
        if (!_parts->whole)
            return;
        _server->pharmacy().takeShop(std::move(*_parts->whole));
    }
    // Only after the locker's scope has closed, as the mutex lives inside `Parts`.
    _parts.reset();
    _built = DemoServer::Part::whole;
    _answerWaiting();
    emit ready();
}

void DemoTransport::_answerWaiting()
{
    QList<Waiting> still;
    // The list is emptied first, so a request queued meanwhile lands in the new `_waiting` and is
    // kept behind the older ones.
    const QList<Waiting> waiting = std::exchange(_waiting, {});
    for (const Waiting &w : waiting) {
        if (w.part <= _built)
            _answer(w);
        else
            still.append(w);
    }
    _waiting = still + _waiting;
}

void DemoTransport::send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done)
{
    // The upper bound of `bounded` is exclusive, hence the +1: 10 and 30 draw 0 to 20, giving 10
    // to 30 ms.
    const int delay = _fromMs + int(_delays.bounded(quint32(_toMs - _fromMs + 1)));
    Waiting w{request,     _clock.now(), context != nullptr, context, std::move(done), _elapsed.elapsed() + delay,
              DemoServer::partFor(request)};
    if (w.part > _built) {
        _waiting.append(std::move(w));
        startBuilding();
        return;
    }
    _answer(std::move(w));
}

void DemoTransport::_answer(Waiting w)
{
    // Applied when it arrives, as a server would, even when the asker has gone; the answer comes back
    // once the pause from the request has passed.
    const DemoReply reply = _server->answer(w.request, w.sentAt);
    // `hasContext` tells a context that has been destroyed from one never given; the pointer is
    // null in both cases.
    if (w.hasContext && !w.context)
        return;
    ApiTransportResult result;
    result.outcome = ApiTransportResult::Outcome::Answered;
    result.status = reply.status;
    result.contentType = reply.contentType;
    result.body = reply.body;
    // A request due at 1020 ms and answered at 1005 waits 15 more; answered at 1500 it waits 0,
    // yet still goes through the timer, so `done` never runs inside `send`.
    const int remaining = int(std::max<qint64>(0, w.dueMs - _elapsed.elapsed()));
    auto deliver = [done = std::move(w.done), result = std::move(result)]() mutable { done(std::move(result)); };
    if (w.hasContext)
        QTimer::singleShot(remaining, w.context.data(), std::move(deliver));
    else
        QTimer::singleShot(remaining, std::move(deliver));
}
