#pragma once

#include "future.h"
#include "ordered_json.h"
#include "query_params.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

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

    QNetworkAccessManager *network() const { return _network; }

    // Seams for tests: a loopback server and short time-outs.
    void setBaseUrlForTesting(const QString &url) { _testBaseUrl = url; }
    void setTimeoutsForTesting(int requestMs, int uploadMs);
    void resetForTesting();

private:
    ApiService();

    enum class Kind { Get, Post, Upload };
    Future<QJsonObject> _send(Kind kind, const QString &path, QNetworkRequest request, const QByteArray &body);
    QString _effectiveBase() const;

    QNetworkAccessManager *_network = nullptr;
    std::optional<QString> _token;
    std::optional<QString> _baseUrl;
    QString _testBaseUrl;
    int _requestTimeoutMs = 30000;
    int _uploadTimeoutMs = 180000;
    std::function<void()> _onUnauthorized;
};
