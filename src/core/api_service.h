#pragma once

#include "api_transport.h"
#include "future.h"
#include "ordered_json.h"
#include "query_params.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <variant>

class NetworkTransport;
class QNetworkAccessManager;

/// The one client through which every backend request goes.
///
/// Answers become JSON objects by one convention (an array becomes
/// {"success": true, "data": [...]}, an empty 2xx body {"success": true}) and
/// every failure becomes an ApiException whose message is ready to show.
/// The client never looks at "success": that belongs to the services.
class ApiService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApiService)

public:
    static ApiService &instance();

    /// The built-in base URL, fixed at build time.
    static QString defaultBaseUrl();

    void configure(const QString &token);
    void clearToken();
    std::optional<QString> token() const { return _token; }

    /// Header name and value pairs of JSON requests.
    QList<std::pair<QByteArray, QByteArray>> headers() const;
    QString baseUrl() const;

    Future<QJsonObject> get(const QString &path, const std::optional<QueryParams> &queryParams = std::nullopt);

    /// `get(path, queryParams).map(general)` for an answer large enough to be
    /// read straight from its bytes: a 2xx answer in UTF-8 goes to `fast`
    /// first (see `textForReading`), and only when `fast` gives none does it
    /// go through the convention and on to `general`. `fast` must give what
    /// `general` gives, or none; it runs on a pooled thread (see OffThread),
    /// so it may only read the text it is given.
    template <typename T>
    Future<T> getReading(const QString &path, const std::optional<QueryParams> &queryParams,
        std::function<std::optional<T>(const QByteArray &text)> fast,
        std::function<Future<T>(const QJsonObject &answer)> general)
    {
        auto taken = std::make_shared<std::optional<T>>();
        return _get(path, queryParams, [taken, fast](const QByteArray &text) {
            *taken = fast(text);
            return taken->has_value();
        }).map([taken, general](const QJsonObject &answer) {
            return *taken ? Future<T>::resolved(std::move(**taken)) : general(answer);
        });
    }
    Future<QJsonObject> post(const QString &path, const OrderedJson &body);
    Future<QJsonObject> multipartPostBytes(const QByteArray &content, const QString &fileName);

    QString imageUrl(const QString &path) const;

    /// Runs on a 401 JSON answer to a request that carried the current token.
    void setOnUnauthorized(std::function<void()> callback) { _onUnauthorized = std::move(callback); }

    struct Answer
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };
    /// The answer convention; `isAuthorizedRequest` says whether a 401 may end the session.
    std::variant<QJsonObject, ApiException> handleResponse(const Answer &answer, bool isAuthorizedRequest);
    static QString friendlyNetworkMessage(const QString &error);
    /// The JSON text that a 2xx answer hands to a reader of bytes: its body
    /// without a byte-order mark, when its content type reads as UTF-8 (the
    /// convention decodes any other charset first); none otherwise.
    static std::optional<QByteArray> textForReading(const Answer &answer);

    QNetworkAccessManager *network() const;

    /// Where requests go: the network unless another transport is installed.
    /// The transport is not owned and must outlive its use; none returns to the network.
    void setTransport(ApiTransport *transport);
    ApiTransport &transport() const;
    bool usesNetwork() const { return _transport == nullptr; }

    // Seams for tests: a loopback server and short time-outs.
    void setBaseUrlForTesting(const QString &url) { _testBaseUrl = url; }
    void setTimeoutsForTesting(int requestMs, int uploadMs);
    void resetForTesting();

private:
    ApiService();

    /// Takes an answer's text ahead of the convention; false leaves it there.
    using TextReader = std::function<bool(const QByteArray &text)>;
    Future<QJsonObject> _get(const QString &path, const std::optional<QueryParams> &queryParams, TextReader reader);
    Future<QJsonObject> _send(ApiRequest request, TextReader reader = {});
    /// The answer convention's outcome settles `result`.
    void _conclude(const Answer &answer, const std::optional<QString> &sentToken, Future<QJsonObject> result);
    QString _effectiveBase() const;

    NetworkTransport *_network = nullptr;
    ApiTransport *_transport = nullptr;
    std::optional<QString> _token;
    std::optional<QString> _baseUrl;
    QString _testBaseUrl;
    int _requestTimeoutMs = 30000;
    int _uploadTimeoutMs = 180000;
    std::function<void()> _onUnauthorized;
};
