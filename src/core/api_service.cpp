#include "api_service.h"

#include "send_once_body.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#ifndef VELORA_API_BASE_URL
#error "VELORA_API_BASE_URL must be defined by the build"
#endif

namespace {

const QString kEmptyResponse = QStringLiteral("Empty response from server");
const QString kInvalidResponse = QStringLiteral("Invalid response from server");
const QString kSomethingWrong = QStringLiteral("Something went wrong");
const QString kConnectionError = QStringLiteral("Connection error \u2014 server may be offline");
const QString kTimedOut = QStringLiteral("Request timed out \u2014 server not responding");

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

/// The charset of a content type: UTF-8 for JSON without a charset, the
/// named charset when known, Latin-1 otherwise.
QStringConverter::Encoding encodingOf(const QByteArray &contentType)
{
    const QByteArray ct = contentType.toLower();
    QByteArray charset;
    const qsizetype at = ct.indexOf("charset=");
    if (at >= 0) {
        charset = ct.mid(at + 8);
        const qsizetype end = charset.indexOf(';');
        if (end >= 0)
            charset.truncate(end);
        charset = charset.trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
    }
    std::optional<QStringConverter::Encoding> enc;
    if (!charset.isEmpty())
        enc = QStringConverter::encodingForName(charset.constData());
    if (!enc) {
        const qsizetype semi = ct.indexOf(';');
        const QByteArray mime = (semi < 0 ? ct : ct.left(semi)).trimmed();
        enc = (charset.isEmpty() && mime == "application/json") ? QStringConverter::Utf8 : QStringConverter::Latin1;
    }
    return *enc;
}

/// A PHP file saved with a byte-order mark sends it before its JSON.
QByteArray withoutBom(const QByteArray &body)
{
    static const QByteArray kUtf8Bom("\xEF\xBB\xBF");
    return body.startsWith(kUtf8Bom) ? body.mid(kUtf8Bom.size()) : body;
}

/// Decodes the body by the charset of its content type.
std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    const QStringConverter::Encoding enc = encodingOf(contentType);
    QStringDecoder decoder(enc);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    // The decoder replaces broken UTF-8 with U+FFFD without always flagging it.
    if (enc == QStringConverter::Utf8 && text.toUtf8() != body)
        return std::nullopt;
    return text;
}

} // namespace

ApiService &ApiService::instance()
{
    static ApiService *service = new ApiService();
    return *service;
}

ApiService::ApiService() : _network(new QNetworkAccessManager(this))
{
    // Redirects are not part of the backend's protocol; a redirect would
    // silently turn a POST into a GET.
    _network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QString ApiService::defaultBaseUrl()
{
    return QStringLiteral(VELORA_API_BASE_URL);
}

void ApiService::configure(const QString &token)
{
    _token = token;
    _baseUrl = defaultBaseUrl();
}

void ApiService::clearToken()
{
    _token.reset();
}

QList<std::pair<QByteArray, QByteArray>> ApiService::headers() const
{
    QList<std::pair<QByteArray, QByteArray>> h{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (_token)
        h.append({"Authorization", "Bearer " + _token->toUtf8()});
    return h;
}

QString ApiService::baseUrl() const
{
    return (_baseUrl && !_baseUrl->isEmpty()) ? *_baseUrl : defaultBaseUrl();
}

QString ApiService::_effectiveBase() const
{
    return _testBaseUrl.isEmpty() ? baseUrl() : _testBaseUrl;
}

void ApiService::setTimeoutsForTesting(int requestMs, int uploadMs)
{
    _requestTimeoutMs = requestMs;
    _uploadTimeoutMs = uploadMs;
}

void ApiService::resetForTesting()
{
    _token.reset();
    _baseUrl.reset();
    _onUnauthorized = nullptr;
    _requestTimeoutMs = 30000;
    _uploadTimeoutMs = 180000;
}

Future<QJsonObject> ApiService::get(const QString &path, const std::optional<QueryParams> &queryParams)
{
    return _get(path, queryParams, {});
}

Future<QJsonObject> ApiService::_get(
    const QString &path, const std::optional<QueryParams> &queryParams, TextReader reader)
{
    QString urlText = _effectiveBase() + path;
    if (queryParams) {
        const qsizetype q = urlText.indexOf(u'?');
        if (q >= 0)
            urlText.truncate(q);
    }
    QUrl url(urlText);
    if (queryParams)
        url.setQuery(QString::fromLatin1(queryParams->encoded()), QUrl::StrictMode);
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers())
        request.setRawHeader(name, value);
    return _send(Kind::Get, path, request, {}, std::move(reader));
}

Future<QJsonObject> ApiService::post(const QString &path, const OrderedJson &body)
{
    QNetworkRequest request(QUrl(_effectiveBase() + path));
    for (const auto &[name, value] : headers())
        request.setRawHeader(name, value);
    return _send(Kind::Post, path, request, body.toJson());
}

Future<QJsonObject> ApiService::multipartPostBytes(const QByteArray &content, const QString &fileName)
{
    const QByteArray boundary = "----velora" + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray escapedName = fileName.toUtf8();
    escapedName.replace("\r\n", "%0D%0A").replace("\r", "%0D").replace("\n", "%0A").replace("\"", "%22");

    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"logo\"; filename=\"" + escapedName + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += content;
    body += "\r\n--" + boundary + "--\r\n";

    QNetworkRequest request(QUrl(_effectiveBase() + QStringLiteral("/upload_logo.php")));
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    if (_token)
        request.setRawHeader("Authorization", "Bearer " + _token->toUtf8());
    return _send(Kind::Upload, QStringLiteral("/upload_logo.php"), request, body);
}

Future<QJsonObject> ApiService::_send(
    Kind kind, const QString &path, QNetworkRequest request, const QByteArray &body, TextReader reader)
{
    Future<QJsonObject> result;
    QNetworkReply *reply = nullptr;
    QPointer<SendOnceBody> once;
    switch (kind) {
    case Kind::Get:
        reply = _network->get(request);
        break;
    case Kind::Post:
    case Kind::Upload:
        // Writes are never replayed behind the caller's back (see SendOnceBody).
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        once = new SendOnceBody(body);
        reply = _network->post(request, once.data());
        once->setParent(reply);
        break;
    }

    const std::optional<QString> sentToken = _token;
    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(kind == Kind::Upload ? _uploadTimeoutMs : _requestTimeoutMs);
    if (kind == Kind::Upload) {
        // The upload's limit runs until the answer's headers arrive; the body
        // is then read without one.
        connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    }

    const QString label = kind == Kind::Get    ? QStringLiteral("ApiService.get ")
                          : kind == Kind::Post ? QStringLiteral("ApiService.post ")
                                               : QStringLiteral("ApiService.multipartPostBytes ");

    connect(reply, &QNetworkReply::finished, this,
            [this, reply, result, timedOut, sentToken, path, label, once, reader]() mutable {
        reply->deleteLater();
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError err = reply->error();

        if (*timedOut) {
            result.reject(ApiException(kTimedOut));
            return;
        }
        // An answer whose status and body arrived in full goes through the
        // convention, whatever its status.
        const bool answered = statusAttr.isValid()
                              && (err == QNetworkReply::NoError || err >= QNetworkReply::ContentAccessDenied);
        if (answered) {
            Answer a{statusAttr.toInt(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                     reply->readAll()};
            if (a.contentType.isEmpty())
                a.contentType = reply->rawHeader("Content-Type");
            if (reader) {
                // The reader keeps what it read; the caller's continuation takes it from there.
                const std::optional<QByteArray> text = textForReading(a);
                if (text && reader(*text)) {
                    result.resolve(QJsonObject());
                    return;
                }
            }
            const bool authorized = sentToken.has_value() && !sentToken->isEmpty() && _token == sentToken;
            auto outcome = handleResponse(a, authorized);
            if (auto *obj = std::get_if<QJsonObject>(&outcome))
                result.resolve(*obj);
            else
                result.reject(std::get<ApiException>(outcome));
            return;
        }
        // A refused replay means the connection closed before any answer.
        if (isSocketLevel(err) || (err == QNetworkReply::ContentReSendError && once && once->refusedReplay())) {
            result.reject(ApiException(kConnectionError));
            return;
        }
        const QString errorText = reply->errorString();
        qDebug().noquote() << label + path + QStringLiteral(" failed: ") + errorText;
        result.reject(ApiException(friendlyNetworkMessage(errorText)));
    });
    return result;
}

std::variant<QJsonObject, ApiException> ApiService::handleResponse(const Answer &answer, bool isAuthorizedRequest)
{
    const int status = answer.status;
    const bool ok = status >= 200 && status <= 299;
    const QByteArray body = withoutBom(answer.body);
    const std::optional<QString> text = decodeBody(answer.contentType, body);
    if (!text)
        return ApiException(kInvalidResponse);
    if (text->isEmpty()) {
        if (ok)
            return QJsonObject{{QStringLiteral("success"), true}};
        return ApiException(kEmptyResponse, status);
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return ApiException(kInvalidResponse, status);
    if (doc.isArray()) {
        if (ok)
            return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), doc.array()}};
        return ApiException(kSomethingWrong, status);
    }
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        if (ok)
            return obj;
        if (status == 401 && isAuthorizedRequest && _onUnauthorized) {
            // Started, not awaited: the failing call still ends with its own exception.
            auto callback = _onUnauthorized;
            QTimer::singleShot(0, this, [callback] { callback(); });
        }
        const QJsonValue message = obj.value(QStringLiteral("message"));
        return ApiException::withFallback(message.isString() ? message.toString() : QString(), kSomethingWrong, status);
    }
    return ApiException(kInvalidResponse, status);
}

std::optional<QByteArray> ApiService::textForReading(const Answer &answer)
{
    if (answer.status < 200 || answer.status > 299 || encodingOf(answer.contentType) != QStringConverter::Utf8)
        return std::nullopt;
    return withoutBom(answer.body);
}

QString ApiService::friendlyNetworkMessage(const QString &error)
{
    struct Group
    {
        std::initializer_list<const char *> needles;
        const char16_t *message;
    };
    static const Group groups[] = {
        {{"failed host lookup", "no address associated", "name or service not known", "getaddrinfo"},
         u"No internet / DNS failed \u2014 check WiFi and try again ["},
        {{"connection refused", "connection reset", "network is unreachable", "no route to host", "socket"},
         u"Cannot reach server \u2014 check internet / firewall / VPN ["},
        {{"handshake", "tls", "certificate", "ssl"},
         u"Secure connection failed \u2014 check date-time (Auto), disable VPN/antivirus MITM, update Windows ["},
        {{"connection closed", "connection terminated", "http exception"},
         u"Connection dropped \u2014 server may be offline ["},
    };
    const QString lower = error.toLower();
    for (const Group &g : groups) {
        for (const char *needle : g.needles) {
            if (lower.contains(QLatin1String(needle)))
                return QString::fromUtf16(g.message) + error + u']';
        }
    }
    return QStringLiteral("Network error \u2014 check internet and try again [") + error + u']';
}

QString ApiService::imageUrl(const QString &path) const
{
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    QString root = defaultBaseUrl();
    if (root.endsWith(u'/'))
        root.chop(1);
    if (root.endsWith(QLatin1String("/api/app")))
        root.chop(8);
    QString p = path;
    if (p.startsWith(u'/'))
        p.remove(0, 1);
    return root + u'/' + p;
}
