/*
 * Fetches the update feed, streams an installer to disk and hands it to a script that runs after
 * the application has ended. A check goes through the feed transport if one is set, else through
 * this class's own network manager, and both ways end in `readUpdateFeed`. A download is refused
 * early if the build, a running transfer, the offer or the folder stands in the way; otherwise an
 * InstallerDownload takes over and settles the Future. The install step accepts only the file at
 * the path the download wrote to, and verifies it just before starting the script.
 */
#include "update_service.h"

#include "api_service.h"
#include "api_transport.h"
#include "installer_verifier.h"
#include "platform.h"
#include "private_folder.h"
#include "process_launcher.h"
#include "update_feed.h"
#include "updater_script.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace
{

QNetworkRequest plainRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Never from HTTPS down to HTTP, whatever a redirect says.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A chain of more than five redirects ends as a network error.
    request.setMaximumRedirectsAllowed(5);
    return request;
}

// None means that no HTTP answer arrived at all, which lets callers tell a network failure from an
// error status.
std::optional<int> httpStatus(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

/// A feed answer is a few hundred bytes; one that goes on is not a feed's.
constexpr qint64 kFeedLimit = 64 * 1024;

QString seconds(int ms)
{
    // Rounds up, so a short time-out never reads as 0 seconds: 200 ms gives 1, 1500 ms gives 2 and
    // 60000 ms gives 60.
    return QString::number((ms + 999) / 1000);
}

/// One installer download: the reply, the file it streams into, and the
/// inactivity timer. It settles its Future once and deletes itself.
class InstallerDownload final : public QObject
{
public:
    // Marks the shared flag as running at once, so a second download asked for right after this
    // one is already refused.
    InstallerDownload(QNetworkReply *reply, std::unique_ptr<QFile> file, qint64 expected, int stallMs,
        std::function<void(double)> onProgress, Future<QString> result, std::shared_ptr<bool> running)
        : _reply(reply)
        , _file(std::move(file))
        , _expected(expected)
        , _stallMs(stallMs)
        , _onProgress(std::move(onProgress))
        , _result(std::move(result))
        , _running(std::move(running))
    {
        *_running = true;
        // As a child the reply is deleted together with this object and needs no clean-up of its
        // own.
        _reply->setParent(this);
        _stall.setSingleShot(true);
        _stall.setInterval(stallMs);
        connect(&_stall, &QTimer::timeout, this, [this] {
            _fail(QStringLiteral("the download stalled: nothing arrived for %1 seconds").arg(seconds(_stallMs)));
        });
        connect(_reply, &QNetworkReply::metaDataChanged, this, &InstallerDownload::_onHeaders);
        connect(_reply, &QNetworkReply::readyRead, this, &InstallerDownload::_onData);
        connect(_reply, &QNetworkReply::finished, this, &InstallerDownload::_onFinished);
        // Started before any header is in, so a server that accepts the connection but stays
        // silent also runs into the time-out.
        _stall.start();
    }

private:
    void _onHeaders()
    {
        if (_done)
            return;
        _stall.start();
        const std::optional<int> status = httpStatus(_reply);
        // A redirect on its way, or an error answer that `_onFinished` reports.
        if (!status || *status != 200)
            return;
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        // An answer without a length is let through here; the byte counts in `_onData` and
        // `_onFinished` still hold it to the offered size.
        if (length.isValid()) {
            _declared = length.toLongLong();
            if (_declared != _expected)
                _fail(QStringLiteral("the server sends %1 bytes, the offer %2").arg(_declared).arg(_expected));
        }
    }

    void _onData()
    {
        if (_done)
            return;
        // Each arrival restarts the timer, so it limits the silence between two pieces and not the
        // length of the whole transfer.
        _stall.start();
        const std::optional<int> status = httpStatus(_reply);
        if (status && *status != 200)
            return; // the body of a redirect or of an error answer
        const QByteArray chunk = _reply->readAll();
        // Tested before writing, so the file never grows past the offer: with 1000 bytes expected
        // and 900 received, a chunk of 200 fails and the file stays at 900.
        if (_received + chunk.size() > _expected) {
            _fail(QStringLiteral("the download is larger than the offered %1 bytes").arg(_expected));
            return;
        }
        // A short write, as on a full disk, counts as a failure just like an error.
        if (_file->write(chunk) != chunk.size()) {
            _fail(QStringLiteral("the installer cannot be written (%1)").arg(_file->errorString()));
            return;
        }
        _received += chunk.size();
        // Without a declared length no fraction is reported. With 500 of 2000 bytes received it is
        // 0.25.
        if (_declared > 0 && _onProgress)
            _onProgress(qBound(0.0, double(_received) / double(_declared), 1.0));
    }

    void _onFinished()
    {
        if (_done)
            return;
        // Takes in bytes that are still buffered in the reply. This can itself fail the download,
        // hence the second look at `_done`.
        _onData();
        if (_done)
            return;
        const std::optional<int> status = httpStatus(_reply);
        // The status comes before the reply's error because Qt also sets an error for answers such
        // as 404, and the HTTP code says more.
        if (status && *status != 200) {
            _fail(QStringLiteral("Download failed (HTTP %1)").arg(*status));
            return;
        }
        if (_reply->error() != QNetworkReply::NoError) {
            _fail(ApiService::friendlyNetworkMessage(_reply->errorString()));
            return;
        }
        // Only a short file can get here, since `_onData` has already stopped a longer one.
        if (_received != _expected) {
            _fail(QStringLiteral("the download ended after %1 of %2 bytes").arg(_received).arg(_expected));
            return;
        }
        // Writes may still sit in the file's buffer; flushing brings out a late disk error before
        // success is announced.
        if (!_file->flush()) {
            _fail(QStringLiteral("the installer cannot be written (%1)").arg(_file->errorString()));
            return;
        }
        _file->close();
        // The running flag is cleared before the Future settles, so a handler that starts another
        // download at once is not refused. The object is still alive for the next line because
        // `deleteLater` waits for the event loop.
        _finish();
        _result.resolve(_file->fileName());
    }

    void _fail(const QString &reason)
    {
        if (_done)
            return;
        // The partial file stays; the next download replaces it, and nothing
        // runs it unverified.
        _finish();
        // `abort` emits `finished`, which calls `_onFinished` again. `_finish` has set `_done` by
        // then, so that call returns and the Future is rejected only once.
        _reply->abort();
        _file->close();
        _result.reject(ApiException(reason));
    }

    void _finish()
    {
        _done = true;
        *_running = false;
        _stall.stop();
        deleteLater();
    }

    QNetworkReply *_reply;
    std::unique_ptr<QFile> _file;
    qint64 _expected;
    int _stallMs;
    std::function<void(double)> _onProgress;
    Future<QString> _result;
    // Shared with the service, which reads it to refuse a second download.
    std::shared_ptr<bool> _running;
    QTimer _stall;
    // Stays -1 until a 200 answer declares a length.
    qint64 _declared = -1;
    qint64 _received = 0;
    bool _done = false;
};

} // namespace

UpdateService &UpdateService::instance()
{
    static UpdateService service;
    return service;
}

UpdateService::UpdateService()
    : _network(new QNetworkAccessManager(this))
{
}

QString UpdateService::feedUrl() const
{
    // The feed lives on the built-in server, whatever the backend client is pointed at.
    const QString base = _feedBase.isEmpty() ? ApiService::defaultBaseUrl() : _feedBase;
    return base + QStringLiteral("/check_update.php");
}

QString UpdateService::updateFolder() const
{
    if (!_folder.isEmpty())
        return _folder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("updates"));
}

void UpdateService::setTimeoutsForTesting(int checkMs, int stallMs)
{
    _checkTimeoutMs = checkMs;
    _stallTimeoutMs = stallMs;
}

void UpdateService::resetForTesting()
{
    _feedBase.clear();
    _folder.clear();
    _feedTransport = nullptr;
    _publicKey.reset();
    _checkTimeoutMs = 30000;
    _stallTimeoutMs = 60000;
    // A new flag instead of clearing the old one: a download still running from before keeps its
    // own flag and cannot change this one when it ends.
    _downloadRunning = std::make_shared<bool>(false);
    // Connections of one test's server never serve the next one.
    _network->clearConnectionCache();
}

Future<std::optional<UpdateInfo>> UpdateService::checkForUpdate()
{
    Future<std::optional<UpdateInfo>> result;
    // The transport path leaves the time-out to the transport, which gets it in the request.
    if (_feedTransport) {
        ApiRequest request{ApiRequest::Kind::Get, QStringLiteral("/check_update.php"), QUrl(feedUrl()), {}, {},
                           _checkTimeoutMs};
        _feedTransport->send(request, this, [result](ApiTransportResult r) mutable {
            if (r.outcome != ApiTransportResult::Outcome::Answered) {
                result.reject(ApiException(ApiService::friendlyNetworkMessage(r.errorText)));
                return;
            }
            auto read = readUpdateFeed(r.status, r.body);
            if (auto *failure = std::get_if<ApiException>(&read))
                result.reject(*failure);
            else
                result.resolve(std::get<std::optional<UpdateInfo>>(read));
        });
        return result;
    }
    QNetworkReply *reply = _network->get(plainRequest(QUrl(feedUrl())));
    // A child of the reply, so it cannot fire after the reply is gone.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    const int timeoutMs = _checkTimeoutMs;
    auto timedOut = std::make_shared<bool>(false);
    // The flag is set before `abort`, because that emits `finished` and the handler reads the flag
    // to tell a time-out from other failures.
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // Never restarted, so unlike the download's timer it limits the whole check, however steadily
    // bytes arrive.
    timer->start(timeoutMs);
    auto body = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLong] {
        if (*tooLong)
            return;
        // Reading up to one byte past the limit tells a body of exactly 65536 bytes, which is
        // accepted, from a longer one, which reaches 65537 and is cut off.
        body->append(reply->read(kFeedLimit + 1 - body->size()));
        if (body->size() > kFeedLimit) {
            *tooLong = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, result, timedOut, timeoutMs, body, tooLong]() mutable {
        reply->deleteLater();
        if (*timedOut) {
            result.reject(ApiException(
                QStringLiteral("the update server did not answer within %1 seconds").arg(seconds(timeoutMs))));
            return;
        }
        const std::optional<int> status = httpStatus(reply);
        // Only a 200 answer is refused for its length. A long error page goes on, so that its
        // status decides what is reported.
        if (*tooLong && status == 200) {
            result.reject(ApiException(QStringLiteral("Invalid update response")));
            return;
        }
        if (!status) {
            result.reject(ApiException(ApiService::friendlyNetworkMessage(reply->errorString())));
            return;
        }
        // Picks up what arrived after the last `readyRead`, under the same limit; after an overrun
        // the amount asked for is 0.
        body->append(reply->read(kFeedLimit + 1 - body->size()));
        if (body->size() > kFeedLimit && *status == 200) {
            result.reject(ApiException(QStringLiteral("Invalid update response")));
            return;
        }
        auto read = readUpdateFeed(*status, *body);
        if (auto *failure = std::get_if<ApiException>(&read))
            result.reject(*failure);
        else
            result.resolve(std::get<std::optional<UpdateInfo>>(read));
    });
    return result;
}

std::optional<QString> UpdateService::installBlocker() const
{
    if (publisherKey().isEmpty())
        return QStringLiteral("This build cannot install updates");
    if (!Platform::processLauncher().commandInterpreter())
        return QStringLiteral("Updates can be installed on Windows only");
    return std::nullopt;
}

QByteArray UpdateService::publisherKey() const
{
    // A key set for tests replaces the built-in one, even if it is empty.
    return _publicKey ? *_publicKey : InstallerVerifier::builtInPublisherKey();
}

Future<QString> UpdateService::download(const UpdateInfo &offer, std::function<void(double)> onProgress)
{
    if (const auto blocker = installBlocker())
        return Future<QString>::failed(ApiException(*blocker));
    // Must come before the file is created, as a second download would open the file that the
    // running one is writing.
    if (*_downloadRunning)
        return Future<QString>::failed(ApiException(QStringLiteral("an update is already being downloaded")));
    if (const auto problem = offerProblem(offer))
        return Future<QString>::failed(ApiException(*problem));
    const QString folder = updateFolder();
    if (const auto problem = PrivateFolder::prepare(folder))
        return Future<QString>::failed(ApiException(*problem));
    QString error;
    auto file
        = PrivateFolder::createFile(QDir(folder).filePath(QLatin1String(UpdaterScript::installerFileName)), &error);
    if (!file)
        return Future<QString>::failed(ApiException(error));

    Future<QString> result;
    QNetworkReply *reply = _network->get(plainRequest(QUrl(offer.downloadUrl)));
    // Not kept anywhere: the object deletes itself once it has settled `result`, which is the
    // caller's Future too.
    new InstallerDownload(
        reply, std::move(file), offer.sizeBytes, _stallTimeoutMs, std::move(onProgress), result, _downloadRunning);
    return result;
}

std::optional<QString> UpdateService::installAndRestart(const QString &installerPath, const UpdateInfo &offer)
{
    ProcessLauncher &launcher = Platform::processLauncher();
    const std::optional<QString> interpreter = launcher.commandInterpreter();
    if (!interpreter)
        return QStringLiteral("Updates can be installed on Windows only");
    const QString folder = updateFolder();
    if (const auto problem = PrivateFolder::prepare(folder))
        return problem;
    const QDir dir(folder);
    // The path must be exactly the one `download` writes to; the same file name in another folder
    // is refused, and so is a link placed there.
    if (QFileInfo(installerPath).absoluteFilePath() != dir.filePath(QLatin1String(UpdaterScript::installerFileName))
        || PrivateFolder::isLink(installerPath))
        return QStringLiteral("the installer is not the one this application downloaded");

    const QString scriptPath = dir.filePath(QLatin1String(UpdaterScript::fileName));
    QString error;
    auto script = PrivateFolder::createFile(scriptPath, &error);
    if (!script)
        return QStringLiteral("the updater script cannot be written: %1").arg(error);
    const QByteArray text = UpdaterScript::text();
    // A script cut short must not be started, so a partial write and a failed flush both end here.
    if (script->write(text) != text.size() || !script->flush())
        return QStringLiteral("the updater script cannot be written: %1").arg(script->errorString());
    // Closed before the interpreter has to open it.
    script->close();

    // Last, right before the hand-over: what runs is what was checked.
    const QByteArray key = publisherKey();
    if (const auto problem = InstallerVerifier::problem(installerPath, offer, key))
        return problem;

    // The script gets this process's id so that it can wait for the application to end before the
    // installer replaces its files.
    const QStringList arguments = UpdaterScript::interpreterArguments(
        scriptPath, installerPath, launcher.executablePath(), launcher.processId());
    if (!launcher.startDetached(*interpreter, arguments))
        return QStringLiteral("the command interpreter could not be started");
    // Reached only when the script has started. On each earlier return the application stays open
    // and the caller gets the reason.
    launcher.quitApplication();
    return std::nullopt;
}
