#pragma once

#include "test_wait.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

/// A scripted HTTP/1.1 backend on loopback. Answers are chosen by method and
/// path (the query is ignored when matching); every request is recorded as
/// it arrived, raw body and query included.
class FakeBackend final : public QObject
{
    Q_OBJECT

public:
    struct Reply {
        int status = 200;
        /// None sends no Content-Type header at all.
        std::optional<QByteArray> contentType = QByteArray("application/json");
        QByteArray body;
        int delayMs = 0;
        /// Close the connection without answering.
        bool drop = false;
        /// Send the body without Content-Length and close the connection after it.
        bool noContentLength = false;
        /// Send headers, then wait this long before the body (a slow body).
        int bodyDelayMs = 0;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply json(const QJsonObject &body, int status = 200);
    };

    struct Request {
        QByteArray method;
        QString path;
        QByteArray rawQuery;
        QMap<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        /// The body parsed as a JSON object (for reading values; use `body` to check key order).
        QJsonObject json() const;
        /// A query value, percent-decoded.
        QString query(const QString &key) const;
    };

    /// `tls` serves HTTPS with a self-signed certificate for 127.0.0.1 that
    /// the process is made to trust (made once per run with the openssl tool).
    enum class Transport { plain, tls };

    explicit FakeBackend(QObject *parent = nullptr, Transport transport = Transport::plain);
    ~FakeBackend() override;

    /// "http://127.0.0.1:<port>/api/app" ("https://" with TLS)
    QString baseUrl() const;
    /// "http(s)://127.0.0.1:<port>", for addresses outside the API path.
    QString origin() const;

    /// Every request to the route gets this reply.
    void on(const QByteArray &method, const QString &path, const Reply &reply);
    /// Replies used once each, in order, before the route's standing reply.
    void queue(const QByteArray &method, const QString &path, const Reply &reply);
    void clearRoutes();
    /// Chooses the reply from the request itself (its body or query), for a
    /// path that several views ask at once; checked before the queued and
    /// standing replies, which serve whenever it answers none.
    using Responder = std::function<std::optional<Reply>(const Request &request)>;
    void respond(const QByteArray &method, const QString &path, Responder responder);

    /// Rewrites the body of every reply before it is sent (none sends them as
    /// scripted): a run that gives every scripted answer one twist.
    using BodyFilter = std::function<QByteArray(const QByteArray &body)>;
    void setBodyFilter(BodyFilter filter) { _bodyFilter = std::move(filter); }

    const QList<Request> &requests() const { return _requests; }
    /// The latest request; only after one arrived.
    const Request &lastRequest() const { return _requests.last(); }
    QList<Request> requestsTo(const QString &path) const;
    void clearRequests() { _requests.clear(); }
    /// Spins the event loop until `count` requests arrived, or the time ran out.
    bool waitForRequests(int count, int timeoutMs = TestWait::acrossProcessMs);
    /// The same, counting only requests to `path`: the session's own requests
    /// (profile, login checks) arrive at times of their own.
    bool waitForRequestsTo(const QString &path, int count, int timeoutMs = TestWait::acrossProcessMs);

private:
    void _onConnection();
    void _process(QTcpSocket *socket);
    void _answer(QTcpSocket *socket, const Reply &reply, bool keepAlive);

    bool _tls = false;
    QTcpServer *_server = nullptr;
    QHash<QString, Reply> _routes;
    QHash<QString, QList<Reply>> _queued;
    QHash<QString, Responder> _responders;
    BodyFilter _bodyFilter;
    QList<Request> _requests;
    QHash<QTcpSocket *, QByteArray> _buffers;
};
