#pragma once

#include "future.h"
#include "update_info.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ApiTransport;
class QNetworkAccessManager;

/// The update feed, the installer's download and the hand-over to the
/// updater script. It talks to the feed and the download server with a
/// plain HTTP client of its own: no session token, no backend convention.
class UpdateService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateService)

public:
    static UpdateService &instance();

    /// The offer when the feed has a newer version, none when it has not.
    Future<std::optional<UpdateInfo>> checkForUpdate();

    /// Streams the offered installer into the private folder under the
    /// application's own name and gives its full path. `onProgress` gets the
    /// fraction received when the server declared the length. The transfer
    /// stops as soon as it passes the offered size, and fails when nothing
    /// arrives for the inactivity time-out.
    Future<QString> download(const UpdateInfo &offer, std::function<void(double)> onProgress);

    /// Writes the updater script, verifies the installer as the very last
    /// step, starts the script and ends the application. The reason when it
    /// cannot; the application then runs on.
    std::optional<QString> installAndRestart(const QString &installerPath, const UpdateInfo &offer);

    /// Why this build cannot install an update on this system (no publisher
    /// key built in, or not Windows), or none when it can. An offer it cannot
    /// install is never offered nor downloaded.
    std::optional<QString> installBlocker() const;

    QString feedUrl() const;
    /// Where the installer and the script go: the user's own data folder.
    QString updateFolder() const;

    /// Where the update check goes instead of the network (not owned); none returns to the network.
    void setFeedTransport(ApiTransport *transport) { _feedTransport = transport; }

    // Seams for tests: a loopback feed, a temporary folder, short time-outs, a test key.
    void setFeedBaseForTesting(const QString &base) { _feedBase = base; }
    void setFolderForTesting(const QString &folder) { _folder = folder; }
    void setTimeoutsForTesting(int checkMs, int stallMs);
    void setPublisherKeyForTesting(const QByteArray &key) { _publicKey = key; }
    void resetForTesting();

private:
    UpdateService();

    QNetworkAccessManager *_network = nullptr;
    ApiTransport *_feedTransport = nullptr;
    QString _feedBase;
    QString _folder;
    std::optional<QByteArray> _publicKey;
    int _checkTimeoutMs = 30000;
    int _stallTimeoutMs = 60000;
    /// One installer download at a time: two would write the same file.
    std::shared_ptr<bool> _downloadRunning = std::make_shared<bool>(false);

    QByteArray publisherKey() const;
};
