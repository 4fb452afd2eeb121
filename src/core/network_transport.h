/*
 * Sends requests through one QNetworkAccessManager, held as a child object and freed with the
 * transport, and hands each result to the caller's callback while its context object lives.
 */
#pragma once

#include "api_transport.h"

#include <QObject>

class QNetworkAccessManager;

/// The backend client's requests over HTTP(S).
class NetworkTransport final : public QObject, public ApiTransport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkTransport)

public:
    explicit NetworkTransport(QObject *parent = nullptr);

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override;

    QNetworkAccessManager *network() const { return _network; }

private:
    QNetworkAccessManager *_network = nullptr;
};
