#include "network_transport.h"

#include "send_once_body.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

/// Socket-level failures, the HTTP client's own "client error".
bool isSocketLevel(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

NetworkTransport::NetworkTransport(QObject *parent) : QObject(parent), _network(new QNetworkAccessManager(this))
{
    // Redirects are not part of the backend's protocol; a redirect would
    // silently turn a POST into a GET.
    _network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void NetworkTransport::send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done)
{
    QNetworkRequest http(request.url);
    for (const auto &[name, value] : request.headers)
        http.setRawHeader(name, value);

    QNetworkReply *reply = nullptr;
    QPointer<SendOnceBody> once;
    if (request.kind == ApiRequest::Kind::Get) {
        reply = _network->get(http);
    } else {
        // Writes are never replayed behind the caller's back (see SendOnceBody).
        http.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        once = new SendOnceBody(request.body);
        reply = _network->post(http, once.data());
        once->setParent(reply);
    }

    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(request.timeoutMs);
    if (request.kind == ApiRequest::Kind::Upload) {
        // The upload's limit runs until the answer's headers arrive; the body
        // is then read without one.
        connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    }

    connect(reply, &QNetworkReply::finished, context, [reply, timedOut, once, done = std::move(done)] {
        reply->deleteLater();
        ApiTransportResult result;
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError err = reply->error();
        if (*timedOut) {
            result.outcome = ApiTransportResult::Outcome::TimedOut;
            done(std::move(result));
            return;
        }
        // An answer whose status and body arrived in full goes through the
        // convention, whatever its status.
        const bool answered = statusAttr.isValid()
                              && (err == QNetworkReply::NoError || err >= QNetworkReply::ContentAccessDenied);
        if (answered) {
            result.outcome = ApiTransportResult::Outcome::Answered;
            result.status = statusAttr.toInt();
            result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            if (result.contentType.isEmpty())
                result.contentType = reply->rawHeader("Content-Type");
            result.body = reply->readAll();
        } else if (isSocketLevel(err)
                   // A refused replay means the connection closed before any answer.
                   || (err == QNetworkReply::ContentReSendError && once && once->refusedReplay())) {
            result.outcome = ApiTransportResult::Outcome::ConnectionFailed;
        } else {
            result.outcome = ApiTransportResult::Outcome::Failed;
            result.errorText = reply->errorString();
        }
        done(std::move(result));
    });
}
