#pragma once

#include <QByteArray>
#include <QIODevice>

/// A request body that the HTTP client can read once, and not again.
///
/// When a server closes the connection after a request went out but before
/// any answer, Qt's HTTP client silently sends the request again. For a GET
/// that is harmless; for a POST that saves a sale or a purchase it may store
/// it twice. Qt rewinds the body before such a replay; this body refuses the
/// rewind once it has been read to the end, so the client gives up with
/// `QNetworkReply::ContentReSendError` and the caller learns that the server
/// did not answer.
class SendOnceBody final : public QIODevice
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SendOnceBody)

public:
    explicit SendOnceBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return _data.size(); }
    bool seek(qint64 pos) override;

    /// A replay was asked for and refused.
    bool refusedReplay() const { return _refusedReplay; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray _data;
    bool _served = false;
    bool _refusedReplay = false;
};
