/*
 * Sends the GET, POST and logo upload requests and turns each answer into a JSON object or an
 * ApiException. The public calls build an ApiRequest from the current token and base URL, `_send`
 * hands it to the transport, and the transport's callback settles the returned future. When a
 * caller gave a reader, a successful UTF-8 answer goes to it first, away from the window's thread;
 * an answer the reader doesn't take goes through `_conclude` and `handleResponse` like the others.
 * Each exception carries an outcome that tells whether a write may have been stored all the same.
 */
#include "api_service.h"

#include "made_up_answer.h"
#include "off_thread.h"
#include "network_transport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QDebug>

#ifndef VELORA_API_BASE_URL
#error "VELORA_API_BASE_URL must be defined by the build"
#endif

namespace {

const QString kEmptyResponse = QStringLiteral("Empty response from server");
const QString kInvalidResponse = QStringLiteral("Invalid response from server");
const QString kSomethingWrong = QStringLiteral("Something went wrong");
const QString kConnectionError = QStringLiteral("Connection error \u2014 server may be offline");
const QString kTimedOut = QStringLiteral("Request timed out \u2014 server not responding");

/// The charset of a content type: UTF-8 for JSON without a charset, the
/// named charset when known, Latin-1 otherwise.
QStringConverter::Encoding encodingOf(const QByteArray &contentType)
{
    const QByteArray ct = contentType.toLower();
    QByteArray charset;
    const qsizetype at = ct.indexOf("charset=");
    // Takes the value up to the next semicolon and strips blanks and one pair of quotes:
    // `application/json; charset="utf-8"; v=1` gives utf-8.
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
        // UTF-8 is assumed only when no charset was named at all. JSON with a charset Qt doesn't
        // know is read as Latin-1, as is an answer without a content type.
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

/// The body in UTF-8 for the JSON parser, by the charset of its content
/// type; none when it does not decode. A UTF-8 body is checked and handed
/// on as it came: decoding it and encoding it again copied the whole answer
/// three times over (3.6 MB for a list of 2,000 batches).
std::optional<QByteArray> jsonBytes(const QByteArray &contentType, const QByteArray &body)
{
    const QStringConverter::Encoding enc = encodingOf(contentType);
    if (enc == QStringConverter::Utf8)
        return body.isValidUtf8() ? std::optional<QByteArray>(body) : std::nullopt;
    QStringDecoder decoder(enc);
    const QString text = decoder.decode(body);
    // Latin-1 has a character for every byte and can't fail, so an error here comes from another
    // encoding, such as UTF-16 cut in the middle of a unit.
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

/// Whether a JSON object answered with a non-2xx `status` says the request
/// was not carried out: any 4xx; a 5xx only when it is the backend's
/// "success": false, and never a gateway's 502, 503 or 504.
ApiException::Outcome outcomeOfObject(int status, const QJsonObject &answer)
{
    if (status < 500)
        return ApiException::Outcome::Refused;
    // A gateway writes these after giving up on the backend, which may have
    // stored the write all the same; its JSON says nothing of the backend.
    if (status == 502 || status == 503 || status == 504)
        return ApiException::Outcome::Unknown;
    // Only the backend's own refusal says the write was not made; a 5xx
    // object without it may follow a commit.
    return answer.value(QStringLiteral("success")) == QJsonValue(false) ? ApiException::Outcome::Refused
                                                                        : ApiException::Outcome::Unknown;
}

} // namespace

ApiService &ApiService::instance()
{
    // Made on first use and never deleted, so its destructor can't run during static destruction,
    // after the application object has gone.
    static ApiService *service = new ApiService();
    return *service;
}

ApiService::ApiService() : _network(new NetworkTransport(this))
{
}

QNetworkAccessManager *ApiService::network() const
{
    return _network->network();
}

void ApiService::setTransport(ApiTransport *transport)
{
    // The pointer is borrowed: nothing here deletes it, so the owner must keep it alive while
    // requests may use it. Null puts the network transport back.
    _transport = transport;
}

ApiTransport &ApiService::transport() const
{
    return _transport ? *_transport : *_network;
}

QString ApiService::defaultBaseUrl()
{
    return QStringLiteral(VELORA_API_BASE_URL);
}

void ApiService::configure(const QString &token)
{
    // The base URL is set along with the token, so a new sign-in also returns to the built-in
    // address.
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
    // Usable before `configure` has run: an unset or empty address gives the built-in one.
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
    // A request still in flight belongs to the case that asked it: its
    // answer, landing in the next case, would act on that case's state.
    delete _network;
    _network = new NetworkTransport(this);
    _token.reset();
    _baseUrl.reset();
    // Without a replacement, `transport()` falls back to the fresh network transport made above.
    _transport = nullptr;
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
        // Parameters replace a query already in the path and don't merge with it: "/a.php?x=1"
        // loses "x=1" when parameters are given, but keeps it when there are none.
        const qsizetype q = urlText.indexOf(u'?');
        if (q >= 0)
            urlText.truncate(q);
    }
    QUrl url(urlText);
    // StrictMode takes the query as finished percent-encoding and doesn't repair it, so
    // `encoded()` must have escaped everything; its result is plain ASCII, which fromLatin1 keeps
    // unchanged.
    if (queryParams)
        url.setQuery(QString::fromLatin1(queryParams->encoded()), QUrl::StrictMode);
    return _send({ApiRequest::Kind::Get, path, url, headers(), {}, _requestTimeoutMs}, std::move(reader));
}

Future<QJsonObject> ApiService::post(const QString &path, const OrderedJson &body)
{
    return _send(
        {ApiRequest::Kind::Post, path, QUrl(_effectiveBase() + path), headers(), body.toJson(), _requestTimeoutMs});
}

Future<QJsonObject> ApiService::multipartPostBytes(const QByteArray &content, const QString &fileName)
{
    // The boundary must not occur in the content, which isn't searched for it; 128 random bits
    // make a match practically impossible.
    const QByteArray boundary = "----velora" + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray escapedName = fileName.toUtf8();
    // A quote or line break in the name would end the quoted parameter or the header early:
    // `a"b.png` is sent as `a%22b.png`.
    escapedName.replace("\r\n", "%0D%0A").replace("\r", "%0D").replace("\n", "%0A").replace("\"", "%22");

    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"logo\"; filename=\"" + escapedName + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += content;
    // The line break before the closing boundary belongs to the boundary, so the server gets the
    // content byte for byte. The two dashes at the end mark the last part.
    body += "\r\n--" + boundary + "--\r\n";

    const QString path = QStringLiteral("/upload_logo.php");
    // Built by hand because `headers()` would declare the body as JSON; the boundary named here
    // must be the one used in the body.
    QList<std::pair<QByteArray, QByteArray>> uploadHeaders{{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    if (_token)
        uploadHeaders.append({"Authorization", "Bearer " + _token->toUtf8()});
    return _send({ApiRequest::Kind::Upload, path, QUrl(_effectiveBase() + path), uploadHeaders, body, _uploadTimeoutMs});
}

Future<QJsonObject> ApiService::_send(ApiRequest request, TextReader reader)
{
    Future<QJsonObject> result;
    // The token is remembered as it was at sending, since `_token` may have changed by the time
    // the answer comes; `_conclude` compares the two.
    const std::optional<QString> sentToken = _token;
    const QString label = request.kind == ApiRequest::Kind::Get    ? QStringLiteral("ApiService.get ")
                          : request.kind == ApiRequest::Kind::Post ? QStringLiteral("ApiService.post ")
                                                                   : QStringLiteral("ApiService.multipartPostBytes ");
    const QString path = request.path;
    transport().send(request, this, [this, result, sentToken, path, label, reader](ApiTransportResult r) mutable {
        // The three failures without an answer are rejected as unknown, because the server may
        // have carried out the request before the connection was lost. A caller must not take them
        // as proof that a write wasn't made.
        switch (r.outcome) {
        case ApiTransportResult::Outcome::TimedOut:
            result.reject(ApiException::unknown(kTimedOut));
            return;
        case ApiTransportResult::Outcome::ConnectionFailed:
            result.reject(ApiException::unknown(kConnectionError));
            return;
        case ApiTransportResult::Outcome::Failed:
            qDebug().noquote() << label + path + QStringLiteral(" failed: ") + r.errorText;
            result.reject(ApiException::unknown(friendlyNetworkMessage(r.errorText)));
            return;
        case ApiTransportResult::Outcome::Answered:
            break;
        }
        // The answer is kept even when a reader gets the text, because a reader that declines
        // sends the same answer on to `_conclude`.
        const Answer a{r.status, std::move(r.contentType), std::move(r.body)};
        if (reader) {
            // None for an answer outside 2xx or not in UTF-8: the reader is skipped then, and the
            // answer is handled below.
            if (std::optional<QByteArray> text = textForReading(a)) {
                // Thousands of records take longer than a frame to read: away
                // from the window. The reader keeps what it read; the
                // caller's continuation takes it from there.
                OffThread::run<bool>([reader, text = std::move(*text)] { return reader(text); })
                    .then(this, [this, result, a, sentToken](bool taken) mutable {
                        // The empty object only signals success. The records are where the reader
                        // put them, so a caller that gave a reader must not look for them in this
                        // object.
                        if (taken)
                            result.resolve(QJsonObject());
                        else
                            _conclude(a, sentToken, result);
                    });
                // The continuation above settles the future; going on would conclude the same
                // answer a second time.
                return;
            }
        }
        _conclude(a, sentToken, result);
    });
    return result;
}

void ApiService::_conclude(const Answer &answer, const std::optional<QString> &sentToken, Future<QJsonObject> result)
{
    // A 401 counts against the session only if the token it was sent with is still the current
    // one. If a request sent with token A is answered after a sign-in with token B, its 401 must
    // not end the session of B.
    const bool authorized = sentToken.has_value() && !sentToken->isEmpty() && _token == sentToken;
    auto outcome = handleResponse(answer, authorized);
    if (auto *obj = std::get_if<QJsonObject>(&outcome))
        result.resolve(*obj);
    else
        result.reject(std::get<ApiException>(outcome));
}

std::variant<QJsonObject, ApiException> ApiService::handleResponse(const Answer &answer, bool isAuthorizedRequest)
{
    const int status = answer.status;
    const bool ok = status >= 200 && status <= 299;
    // Taken off before the length is tested, so a body of the mark alone counts as empty.
    const QByteArray body = withoutBom(answer.body);
    const std::optional<QByteArray> text = jsonBytes(answer.contentType, body);
    // The exception carries no status here, so the outcome is passed explicitly; otherwise an
    // undecodable 200 would read as refused instead of unknown.
    if (!text)
        return ApiException(kInvalidResponse, std::nullopt, ApiException::outcomeOfStatus(status));
    if (text->isEmpty()) {
        // A 2xx without a body is a success, and callers expect an object, so one is made up for
        // them.
        if (ok)
            return MadeUpAnswer::forEmptyBody();
        return ApiException(kEmptyResponse, status);
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(*text, &parseError);
    // The constructor derives the outcome from the status: an HTML page sent with 200 or 500 is
    // unknown, one sent with 404 is refused.
    if (parseError.error != QJsonParseError::NoError)
        return ApiException(kInvalidResponse, status);
    if (doc.isArray()) {
        if (ok)
            return MadeUpAnswer::forBareArray(doc.array());
        return ApiException(kSomethingWrong, status);
    }
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        if (ok)
            return obj;
        // Reached only by a 401 whose body is a JSON object; one with an empty body or an HTML
        // page has already returned above and doesn't call the handler.
        if (status == 401 && isAuthorizedRequest && _onUnauthorized) {
            // Started, not awaited: the failing call still ends with its own exception.
            auto callback = _onUnauthorized;
            // The handler runs from the event loop, after this answer has been dealt with, so it
            // can clear the token or reset the service without disturbing the code here. The copy
            // keeps it callable if `_onUnauthorized` is replaced meanwhile.
            QTimer::singleShot(0, this, [callback] { callback(); });
        }
        const QJsonValue message = obj.value(QStringLiteral("message"));
        ApiException failed
            = ApiException::withFallback(message.isString() ? message.toString() : QString(), kSomethingWrong, status);
        // Overrides the outcome the constructor took from the status alone: a 500 with "success":
        // false turns from unknown into refused, while a 503 stays unknown.
        failed.outcome = outcomeOfObject(status, obj);
        return failed;
    }
    return ApiException(kInvalidResponse, status);
}

std::optional<QByteArray> ApiService::textForReading(const Answer &answer)
{
    if (answer.status < 200 || answer.status > 299 || encodingOf(answer.contentType) != QStringConverter::Utf8)
        return std::nullopt;
    // The bytes aren't checked for valid UTF-8 here; if the reader returns false for them,
    // `handleResponse` makes that check.
    return withoutBom(answer.body);
}

QString ApiService::friendlyNetworkMessage(const QString &error)
{
    struct Group
    {
        std::initializer_list<const char *> needles;
        const char16_t *message;
    };
    // The first group with a match wins, so the order matters: "Socket error: failed host lookup"
    // must meet the DNS group before "socket" in the second one. Needles must be in lower case, as
    // they are sought in the lowered text.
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
    // Images follow the built-in address, not the one set by `configure` or for a test.
    QString root = defaultBaseUrl();
    if (root.endsWith(u'/'))
        root.chop(1);
    // Images lie beside the API folder, not in it, so its 8 characters are cut off. The closing
    // slash has to go first or the ending wouldn't match: a base ending in "/api/app/" and the
    // path "/logos/a.png" give the bare host followed by "/logos/a.png".
    if (root.endsWith(QLatin1String("/api/app")))
        root.chop(8);
    QString p = path;
    if (p.startsWith(u'/'))
        p.remove(0, 1);
    return root + u'/' + p;
}
