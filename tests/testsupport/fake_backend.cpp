/*
 * Listens on a loopback port, cuts the incoming bytes into HTTP requests, records each one and
 * writes back a scripted reply. Bytes gather per socket until a whole request is there; its method
 * and path then pick a responder's answer, a queued reply, a standing reply or a 404, in that
 * order. Everything runs on the event loop of the thread that owns the object, so a test has to
 * spin that loop, for instance through the wait methods, before a request is seen or answered.
 */
#include "fake_backend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace
{
// The key shared by scripting and lookup, such as "GET /bio.php". The method's case does not
// matter, but the path must match exactly, in the form `_process` records: percent-decoded and
// without "/api/app".
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + u' ' + path;
}
const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}
/// A self-signed certificate for 127.0.0.1, added to the process's trusted ones.
const QSslConfiguration &loopbackTls()
{
    // Kept to the end of the process: the TLS plugin is gone by the time statics are destroyed.
    static const QSslConfiguration *config = [] {
        // The directory and both files vanish when this lambda returns, so key and certificate
        // must be loaded into memory before then.
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1") });
        // A tool that cannot be started also fails the wait, so a machine without openssl stops
        // the run here.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            qFatal("FakeBackend: openssl could not make a loopback certificate");
        QFile certFile(cert);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            qFatal("FakeBackend: the loopback certificate cannot be read");
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        const QSslKey privateKey(&keyFile, QSsl::Ec, QSsl::Pem);
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificate(certificate);
        // Clients in this process take the default configuration, so this must happen before they
        // set up their connections. The server's own configuration is copied from it afterwards.
        QSslConfiguration::setDefaultConfiguration(trusted);
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(certificate);
        server.setPrivateKey(privateKey);
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        return new QSslConfiguration(server);
    }();
    return *config;
}

} // namespace

FakeBackend::Reply FakeBackend::Reply::json(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

// Keys go out in QJsonObject's sorted order; pass raw bytes to the other overload when a test
// needs a certain order.
FakeBackend::Reply FakeBackend::Reply::json(const QJsonObject &body, int status)
{
    return json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

// A body that is not valid JSON, or whose top level is not an object, gives an empty object.
QJsonObject FakeBackend::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// Returns the first match: "a=1&a=2" gives "1" for a. Keys are compared decoded, a plus sign stays
// a plus sign, and an absent key reads as empty just like one without a value.
QString FakeBackend::Request::query(const QString &key) const
{
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray k = eq < 0 ? pair : pair.left(eq);
        if (QUrl::fromPercentEncoding(k) == key)
            return QUrl::fromPercentEncoding(eq < 0 ? QByteArray() : pair.mid(eq + 1));
    }
    return {};
}

FakeBackend::FakeBackend(QObject *parent, Transport transport)
    : QObject(parent)
    , _tls(transport == Transport::tls)
{
    if (_tls) {
        auto *server = new QSslServer(this);
        server->setSslConfiguration(loopbackTls());
        _server = server;
        // A TLS connection is ready for reading only once its handshake is done.
        connect(_server, &QTcpServer::pendingConnectionAvailable, this, &FakeBackend::_onConnection);
    } else {
        _server = new QTcpServer(this);
        connect(_server, &QTcpServer::newConnection, this, &FakeBackend::_onConnection);
    }
    // Port 0 lets the system pick a free port, so several backends can run side by side; `origin`
    // reads the chosen one back.
    if (!_server->listen(QHostAddress::LocalHost, 0))
        qFatal("FakeBackend cannot listen on loopback");
}

FakeBackend::~FakeBackend() = default;

QString FakeBackend::baseUrl() const
{
    return origin() + QStringLiteral("/api/app");
}

QString FakeBackend::origin() const
{
    return (_tls ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("http://127.0.0.1:%1"))
        .arg(_server->serverPort());
}

void FakeBackend::on(const QByteArray &method, const QString &path, const Reply &reply)
{
    _routes.insert(routeKey(method, path), reply);
}

void FakeBackend::queue(const QByteArray &method, const QString &path, const Reply &reply)
{
    _queued[routeKey(method, path)].append(reply);
}

// Drops responders and queued replies too, while the recorded requests and the body filter stay.
void FakeBackend::clearRoutes()
{
    _routes.clear();
    _queued.clear();
    _responders.clear();
}

void FakeBackend::respond(const QByteArray &method, const QString &path, Responder responder)
{
    _responders.insert(routeKey(method, path), std::move(responder));
}

QList<FakeBackend::Request> FakeBackend::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &r : _requests)
        if (r.path == path)
            out.append(r);
    return out;
}

// Counts everything recorded since the last `clearRequests`, so requests that arrived before the
// call count too. The count is checked again after each round of at most 20 ms of event handling.
bool FakeBackend::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return _requests.size() >= count;
}

bool FakeBackend::waitForRequestsTo(const QString &path, int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestsTo(path).size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return requestsTo(path).size() >= count;
}

void FakeBackend::_onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _process(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Removing the buffer is also what ends the loop in `_process` when a reply closes the
            // socket. The socket may still be emitting this signal, hence the deferred delete.
            _buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeBackend::_process(QTcpSocket *socket)
{
    _buffers[socket] += socket->readAll();
    // Answering may close the socket at once (a dropped reply), which takes
    // its buffer away: the buffer is looked up again for each request.
    while (_buffers.contains(socket)) {
        QByteArray &buf = _buffers[socket];
        const qsizetype headerEnd = buf.indexOf("\r\n\r\n");
        // The header block is still incomplete, or the buffer is empty; the bytes stay for the
        // next `readyRead`.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
        Request req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype q = target.indexOf('?');
        const QByteArray rawPath = q < 0 ? target : target.left(q);
        req.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines without a colon or without a name are skipped; a repeated header keeps its
            // last value.
            if (colon > 0)
                req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = req.headers.value("content-length", "0").toLongLong();
        // Waits for the whole body: with the blank line found at 50 and a length of 12, the
        // request takes 50 + 4 + 12 = 66 bytes. Bytes past that belong to the next request and
        // stay in the buffer.
        if (buf.size() < headerEnd + 4 + length)
            return;
        req.body = buf.mid(headerEnd + 4, length);
        buf.remove(0, headerEnd + 4 + length);

        QString path = QUrl::fromPercentEncoding(rawPath);
        // Paths are recorded below the base URL's "/api/app".
        if (path.startsWith(QLatin1String("/api/app")))
            path = path.mid(8);
        req.path = path;
        // Recorded before the reply is chosen, so a responder already finds it in `requests()`,
        // and a wait may end while a delayed reply is still unsent.
        _requests.append(req);

        const QString key = routeKey(req.method, path);
        Reply reply;
        std::optional<Reply> chosen;
        // The responder is called through a copy, so it may replace or clear routes while it runs.
        if (_responders.contains(key))
            chosen = _responders.value(key)(req);
        if (chosen)
            reply = *chosen;
        else if (!_queued.value(key).isEmpty())
            reply = _queued[key].takeFirst();
        else if (_routes.contains(key))
            reply = _routes.value(key);
        else
            reply = Reply::json(QByteArray(R"({"success":false,"message":"no route in fake backend"})"), 404);
        const bool keepAlive = req.headers.value("connection").toLower() != "close";
        _answer(socket, reply, keepAlive);
    }
}

void FakeBackend::_answer(QTcpSocket *socket, const Reply &scripted, bool keepAlive)
{
    // The filter changes a copy, so a standing reply keeps its scripted body. It runs before the
    // head is built, so Content-Length counts the filtered bytes.
    Reply reply = scripted;
    if (_bodyFilter)
        reply.body = _bodyFilter(reply.body);
    // The client may hang up during a delay and the socket be deleted; the guard then turns null
    // and the send is skipped.
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, reply, keepAlive] {
        if (!guard)
            return;
        if (reply.drop) {
            guard->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        if (reply.contentType)
            head += "Content-Type: " + *reply.contentType + "\r\n";
        // Without a length the client knows the body's end only by the connection closing, so such
        // a reply closes even when keep-alive was asked for.
        const bool closeAfter = reply.noContentLength || !keepAlive;
        if (!reply.noContentLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        head += "\r\n";
        guard->write(head);
        auto sendBody = [guard, reply, closeAfter] {
            if (!guard)
                return;
            guard->write(reply.body);
            guard->flush();
            if (closeAfter)
                guard->disconnectFromHost();
        };
        if (reply.bodyDelayMs > 0) {
            // Pushes the headers out now, so the client has them while it waits for the body.
            guard->flush();
            QTimer::singleShot(reply.bodyDelayMs, guard, sendBody);
        } else {
            sendBody();
        }
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, send);
    else
        send();
}
