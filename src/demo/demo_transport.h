#pragma once

#include "api_transport.h"
#include "demo_server.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>

#include <memory>
#include <optional>

class Clock;
class QThread;

/// The backend client's transport in the demo: every request is answered by
/// the demo's server after a short pause, as over a network, and nothing
/// leaves the machine.
class DemoTransport final : public QObject, public ApiTransport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemoTransport)

public:
    /// Answers from `pharmacy` at once.
    DemoTransport(DemoPharmacy pharmacy, const Clock &clock, QObject *parent = nullptr);
    /// Builds the pharmacy of that size on a thread of its own, so the window need not wait for it:
    /// its account at once (the login, profile and texts are answered from the start), then the
    /// clinic's records (the home's figures), then the shop's. A request sent before the part it
    /// needs is built waits for it; those waiting are answered in the order sent. The building starts
    /// with startBuilding(), the first request that waits or the first call of server(), whichever
    /// comes first.
    DemoTransport(DemoSize size, const Clock &clock, QObject *parent = nullptr);
    ~DemoTransport() override;

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override;

    /// Starts building the pharmacy, if it is not built or being built.
    void startBuilding();
    /// The whole pharmacy is built.
    bool isReady() const { return _built == DemoServer::Part::whole; }
    bool isBuilding() const;
    /// The server; waits for the pharmacy while it is being built.
    DemoServer &server();

    /// The pause before each answer, counted from the request; tests shorten it.
    void setDelayRange(int fromMs, int toMs);

signals:
    /// The whole pharmacy is built and the waiting requests are answered.
    void ready();

private:
    struct Waiting
    {
        ApiRequest request;
        QDateTime sentAt;
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void(ApiTransportResult)> done;
        qint64 dueMs = 0;
        DemoServer::Part part = DemoServer::Part::whole;
    };
    /// The parts the builder has made, handed over on this thread.
    struct Parts
    {
        QMutex lock;
        std::optional<DemoPharmacy> clinic;
        std::optional<DemoPharmacy> whole;
    };

    void _answer(Waiting waiting);
    void _takeClinic();
    void _takeBuilt();
    void _answerWaiting();

    std::optional<DemoServer> _server;
    DemoServer::Part _built = DemoServer::Part::whole;
    std::shared_ptr<Parts> _parts;
    QThread *_builder = nullptr;
    QList<Waiting> _waiting;
    const Clock &_clock;
    QElapsedTimer _elapsed;
    QRandomGenerator _delays;
    int _fromMs = 10;
    int _toMs = 30;
};
