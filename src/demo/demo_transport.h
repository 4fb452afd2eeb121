#pragma once

#include "api_transport.h"
#include "demo_server.h"

#include <QObject>
#include <QRandomGenerator>

class Clock;

/// The backend client's transport in the demo: every request is answered by
/// the demo's server after a short pause, as over a network, and nothing
/// leaves the machine.
class DemoTransport final : public QObject, public ApiTransport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemoTransport)

public:
    DemoTransport(DemoPharmacy pharmacy, const Clock &clock, QObject *parent = nullptr);

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override;

    DemoServer &server() { return _server; }

    /// The pause before each answer; tests shorten it.
    void setDelayRange(int fromMs, int toMs);

private:
    DemoServer _server;
    const Clock &_clock;
    QRandomGenerator _delays;
    int _fromMs = 50;
    int _toMs = 150;
};
