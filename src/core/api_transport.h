#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QObject;

/// One request of the backend client, as built from its path, query, headers and body.
struct ApiRequest
{
    enum class Kind { Get, Post, Upload };
    Kind kind = Kind::Get;
    /// The endpoint path as the caller gave it ("/sales.php").
    QString path;
    /// The full address with its query.
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// The limit on waiting; for an upload it ends when the answer's headers arrive.
    int timeoutMs = 30000;
};

/// What came back from one request: an answer in full, or the reason there is none.
struct ApiTransportResult
{
    enum class Outcome {
        /// A status and a whole body arrived; they go through the answer convention.
        Answered,
        /// The time-out ran out before the answer was complete.
        TimedOut,
        /// The connection failed or closed before any answer.
        ConnectionFailed,
        /// Any other failure, described by `errorText`.
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QString errorText;
};

/// How the backend client's requests reach a server: the network, or a stand-in.
/// `done` runs exactly once, later on the event loop, unless `context` is destroyed first.
class ApiTransport
{
public:
    virtual ~ApiTransport() = default;
    virtual void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) = 0;
};
