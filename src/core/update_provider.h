#pragma once

#include "update_info.h"

#include <QObject>

#include <optional>

class UpdateService;

enum class UpdateStatus { idle, checking, upToDate, available, downloading, downloaded, installing, error };

/// The state of the application's update, shared by the title bar's
/// indicator, the update dialog and the settings panel. Every change of a
/// field emits `changed`. Operations never fail outward: a failure ends in
/// `error` with its reason.
class UpdateProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateProvider)

public:
    explicit UpdateProvider(UpdateService &service, QObject *parent = nullptr);
    ~UpdateProvider() override;

    /// What the application does once it exists: report the exit code the
    /// updater passed back when an install failed, otherwise check at once.
    void start(std::optional<int> installerExitCode);

    /// The exit code the updater passed on the command line that started
    /// this process, kept by `main` before the toolkit sees the arguments.
    static void rememberInstallerExitCode(std::optional<int> code);
    static std::optional<int> installerExitCodeAtStart();

    void checkForUpdate();
    /// Only with an offer.
    void download();
    /// Only with a downloaded installer. The work waits one turn of the event
    /// loop so the views can show "installing" first.
    void installAndRestart();

    UpdateStatus status() const { return _status; }
    const std::optional<UpdateInfo> &info() const { return _info; }
    double progress() const { return _progress; }
    const std::optional<QString> &error() const { return _error; }
    /// Whether trying again could end otherwise: false for a build that
    /// cannot install updates, whose `error` is then information, not a fault.
    bool canRetry() const { return _status == UpdateStatus::error && _retryable; }
    const std::optional<QString> &downloadedPath() const { return _downloadedPath; }

    /// Puts the holder in a state without the network, for screenshots of the views.
    void setStateForTesting(
        UpdateStatus status, std::optional<UpdateInfo> info, double progress, std::optional<QString> error);

signals:
    void changed();

private:
    void _fail(const QString &prefix, const QString &reason);

    UpdateService &_service;
    UpdateStatus _status = UpdateStatus::idle;
    std::optional<UpdateInfo> _info;
    double _progress = 0;
    std::optional<QString> _error;
    std::optional<QString> _downloadedPath;
    bool _retryable = true;
    /// Answers of an operation that a newer one overtook are dropped.
    int _generation = 0;
};
