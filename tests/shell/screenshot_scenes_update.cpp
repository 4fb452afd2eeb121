/*
 * Builds pictures of the update dialog, the update panel and the title bar's update button, each
 * in a fixed state. A scene function names a status, a progress and perhaps an error; dialogIn or
 * panelIn makes a fresh UpdateProvider, setState puts it straight into that state, and the widget
 * built on it is grabbed as a QImage. The registrations at the end tie a picture name to its
 * function. State must be set before the widget is built, as the grab follows directly.
 */
#include "app_theme.h"
#include "screenshot_registry.h"
#include "update_dialog.h"
#include "update_indicator.h"
#include "update_panel.h"
#include "update_provider.h"
#include "update_service.h"

#include <QHBoxLayout>

namespace
{

// The one release that the scenes offer, with fixed text and size so that the pictures stay the
// same from run to run.
UpdateInfo offer()
{
    UpdateInfo info;
    info.latestVersion = QStringLiteral("1.0.3");
    info.downloadUrl = QStringLiteral("https://downloads.velorapc.in/desk/VeloraSetup-1.0.3.exe?channel=stable");
    info.notes = QStringLiteral("Faster bill history search, GST summary on the sales report, and sticker sheets "
                                "that keep their margins on every printer.");
    info.sizeBytes = 48'213'504;
    return info;
}

void setState(UpdateProvider &provider, UpdateStatus status, double progress = 0, const QString &error = {})
{
    // An offer goes with the state unless nothing has been found yet: idle, checking, or an error
    // starting with "Could not". So "Could not check for updates: ..." carries no offer, while
    // "Install failed: ..." keeps it, as an install can only fail once there is a release. The
    // prefix decides this, so rewording an error in a scene can change its picture.
    const bool offered = status != UpdateStatus::idle && status != UpdateStatus::checking
        && !(status == UpdateStatus::error && error.startsWith(QLatin1String("Could not")));
    provider.setStateForTesting(status, offered ? std::optional(offer()) : std::nullopt, progress,
        error.isEmpty() ? std::nullopt : std::optional(error));
}

QImage dialogIn(UpdateStatus status, double progress = 0, const QString &error = {})
{
    UpdateProvider provider(UpdateService::instance());
    setState(provider, status, progress, error);
    // Declared after the provider, so it is destroyed first and its reference to the provider
    // holds for its whole life.
    UpdateDialog dialog(provider);
    dialog.adjustSize();
    return Screenshots::grabWindow(&dialog);
}

QImage panelIn(UpdateStatus status, double progress = 0, const QString &error = {})
{
    UpdateProvider provider(UpdateService::instance());
    setState(provider, status, progress, error);
    QWidget host;
    host.resize(900, 520);
    auto *layout = new QHBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The host owns the panel and, being declared after the provider, deletes it while the
    // provider still exists.
    layout->addWidget(new UpdatePanel(provider, &host));
    return Screenshots::grabWindow(&host);
}

QImage dialogAvailable()
{
    return dialogIn(UpdateStatus::available);
}
QImage dialogDownloading()
{
    return dialogIn(UpdateStatus::downloading, 0.42);
}
QImage dialogUpToDate()
{
    return dialogIn(UpdateStatus::upToDate);
}
QImage dialogCheckFailed()
{
    return dialogIn(
        UpdateStatus::error, 0, QStringLiteral("Could not check for updates: Update check failed (HTTP 503)"));
}
QImage panelAvailable()
{
    return panelIn(UpdateStatus::available);
}
QImage panelDownloading()
{
    return panelIn(UpdateStatus::downloading, 0.67);
}
QImage panelDownloaded()
{
    return panelIn(UpdateStatus::downloaded, 1.0);
}
QImage panelUpToDate()
{
    return panelIn(UpdateStatus::upToDate);
}
QImage panelInstallRefused()
{
    return panelIn(UpdateStatus::error, 1.0,
        QStringLiteral("Install failed: the installer's signature does not match the publisher's key"));
}

/// The title bar's button in its states, side by side on the title bar colour.
QImage indicatorStates()
{
    // This one never goes through setState, so its button shows how a newly made provider looks.
    UpdateProvider idle(UpdateService::instance());
    UpdateProvider available(UpdateService::instance());
    UpdateProvider downloading(UpdateService::instance());
    setState(available, UpdateStatus::available);
    setState(downloading, UpdateStatus::downloading, 0.6);
    QWidget host;
    host.setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::current().titleBar.name()));
    auto *row = new QHBoxLayout(&host);
    // The title bar's height, as the indicators sit in it.
    row->setContentsMargins(8, 0, 8, 0);
    for (UpdateProvider *p : { &idle, &available, &downloading })
        row->addWidget(new UpdateIndicator(*p, &host));
    return Screenshots::grabPart(&host, QSize(180, 56));
}

} // namespace

VELORA_SCREENSHOT_SCENE("update_dialog_available", dialogAvailable);
VELORA_SCREENSHOT_SCENE("update_dialog_downloading", dialogDownloading);
VELORA_SCREENSHOT_SCENE("update_dialog_up_to_date", dialogUpToDate);
VELORA_SCREENSHOT_SCENE("update_dialog_check_failed", dialogCheckFailed);
VELORA_SCREENSHOT_SCENE("update_panel_available", panelAvailable);
VELORA_SCREENSHOT_SCENE("update_panel_downloading", panelDownloading);
VELORA_SCREENSHOT_SCENE("update_panel_downloaded", panelDownloaded);
VELORA_SCREENSHOT_SCENE("update_panel_up_to_date", panelUpToDate);
VELORA_SCREENSHOT_SCENE("update_panel_install_refused", panelInstallRefused);
VELORA_SCREENSHOT_SCENE("update_indicator_states", indicatorStates);
