/*
 * Drives an update through check, download and install, and publishes each step through `changed`.
 * The work itself is done by UpdateService, whose answers arrive later. Each operation therefore
 * takes a new number from `_generation`, and its callbacks do nothing once that number is no
 * longer the current one. A check stores the offer, the download needs that offer and stores a
 * path, and the install needs both.
 */
#include "update_provider.h"

#include "update_service.h"

#include <QPointer>
#include <QTimer>

namespace
{
// Process-wide, so that the code can be stored before any provider exists.
std::optional<int> g_installerExitCode;
}

void UpdateProvider::rememberInstallerExitCode(std::optional<int> code)
{
    g_installerExitCode = code;
}

std::optional<int> UpdateProvider::installerExitCodeAtStart()
{
    return g_installerExitCode;
}

UpdateProvider::UpdateProvider(UpdateService &service, QObject *parent)
    : QObject(parent)
    , _service(service)
{
}

UpdateProvider::~UpdateProvider() = default;

// No code and code 0 both lead to a check; only a non-zero code is reported as a failed install.
void UpdateProvider::start(std::optional<int> installerExitCode)
{
    if (installerExitCode && *installerExitCode != 0) {
        // A fresh check would hide why the update did not happen.
        _fail(QStringLiteral("Install failed: "),
            QStringLiteral("the installer ended with code %1 (failed or declined)").arg(*installerExitCode));
        return;
    }
    checkForUpdate();
}

void UpdateProvider::checkForUpdate()
{
    // If a check holding number 1 is still open when a second one takes 2, the late answer
    // compares 1 with 2 and is dropped.
    const int generation = ++_generation;
    _status = UpdateStatus::checking;
    _error.reset();
    _retryable = true;
    // A new check means a new offer: an earlier download is never installed for it.
    _downloadedPath.reset();
    emit changed();
    _service.checkForUpdate().then(
        this,
        [this, generation](const std::optional<UpdateInfo> &offer) {
            if (generation != _generation)
                return;
            if (offer) {
                if (const auto blocker = _service.installBlocker()) {
                    // Said before anything is downloaded, not after; as a
                    // fact of this build, which no second try changes.
                    _fail(QString(), QStringLiteral("Version %1 is available. %2").arg(offer->latestVersion, *blocker));
                    // This must follow `_fail`, which sets the flag to true; the second signal
                    // lets views read `canRetry()` again.
                    _retryable = false;
                    emit changed();
                    return;
                }
                _info = offer;
                _status = UpdateStatus::available;
            } else {
                _status = UpdateStatus::upToDate;
            }
            emit changed();
        },
        [this, generation](const ApiException &failure) {
            if (generation == _generation)
                _fail(QStringLiteral("Could not check for updates: "), failure.message);
        });
}

void UpdateProvider::download()
{
    // A second press while the installer comes in would restart it into the same file.
    if (!_info || _status == UpdateStatus::downloading)
        return;
    const int generation = ++_generation;
    _status = UpdateStatus::downloading;
    _progress = 0;
    _error.reset();
    _downloadedPath.reset();
    emit changed();
    // The progress callback is a plain function without a context object, so it needs a guarded
    // pointer in case the provider is destroyed during the transfer.
    QPointer<UpdateProvider> self(this);
    _service
        .download(*_info,
            [self, generation](double fraction) {
                if (!self || generation != self->_generation)
                    return;
                self->_progress = fraction;
                emit self->changed();
            })
        .then(
            this,
            [this, generation](const QString &path) {
                if (generation != _generation)
                    return;
                _downloadedPath = path;
                _status = UpdateStatus::downloaded;
                emit changed();
            },
            [this, generation](const ApiException &failure) {
                if (generation == _generation)
                    _fail(QStringLiteral("Download failed: "), failure.message);
            });
}

void UpdateProvider::installAndRestart()
{
    if (!_downloadedPath || !_info)
        return;
    const int generation = ++_generation;
    _status = UpdateStatus::installing;
    _error.reset();
    emit changed();
    QTimer::singleShot(0, this, [this, generation] {
        // Another operation may have started during the turn of the event loop, so the conditions
        // are tested again before the path and offer are used.
        if (generation != _generation || !_downloadedPath || !_info)
            return;
        // Success returns no problem and leaves the status at installing, as the application is
        // then quitting.
        if (const auto problem = _service.installAndRestart(*_downloadedPath, *_info))
            _fail(QStringLiteral("Install failed: "), *problem);
    });
}

void UpdateProvider::setStateForTesting(
    UpdateStatus status, std::optional<UpdateInfo> info, double progress, std::optional<QString> error)
{
    // Taking a new number keeps answers still on their way from overwriting the state set here.
    ++_generation;
    _status = status;
    _info = std::move(info);
    _progress = progress;
    _error = std::move(error);
    _retryable = true;
    emit changed();
}

// Does not look at `_generation`: callbacks must make sure they are still current before they call
// it.
void UpdateProvider::_fail(const QString &prefix, const QString &reason)
{
    _status = UpdateStatus::error;
    _error = prefix + reason;
    _retryable = true;
    emit changed();
}
