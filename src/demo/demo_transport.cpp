#include "demo_transport.h"

#include "clock.h"

#include <QPointer>
#include <QTimer>

DemoTransport::DemoTransport(DemoPharmacy pharmacy, const Clock &clock, QObject *parent)
    : QObject(parent), _server(std::move(pharmacy)), _clock(clock), _delays(38)
{
}

void DemoTransport::setDelayRange(int fromMs, int toMs)
{
    _fromMs = fromMs;
    _toMs = std::max(fromMs, toMs);
}

void DemoTransport::send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done)
{
    ApiTransportResult result;
    result.outcome = ApiTransportResult::Outcome::Answered;
    result.contentType = "application/json; charset=utf-8";
    if (const std::optional<QByteArray> image
        = request.kind == ApiRequest::Kind::Get ? _server.image(request.url) : std::nullopt) {
        result.status = 200;
        result.contentType = "image/png";
        result.body = *image;
    } else {
        // Applied when it arrives, as a server would; the answer comes back after the pause.
        const DemoReply reply = _server.answer(request, _clock.now());
        result.status = reply.status;
        result.body = reply.body;
    }
    const int delay = _fromMs + int(_delays.bounded(quint32(_toMs - _fromMs + 1)));
    QTimer::singleShot(delay, context, [done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}
