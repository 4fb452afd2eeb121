#pragma once

#include "update_provider.h"

#include <QColor>
#include <QString>

class BusySpinner;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class UpdateProvider;

/// Pieces that the update dialog and the update panel share.
namespace UpdateViewParts
{

/// The download fraction as a whole percentage, 0 to 100: 0.426 -> 42.
int percent(double progress);

/// A plain-text label (backend and feed texts are never markup), in the colour of the theme's role
/// `colorRole` ("mutedText") when given.
QLabel *label(
    const QString &objectName, QWidget *parent, const char *colorRole = nullptr, int pixelSize = 0, int weight = 0);
/// A push button with a glyph; `outlined` for the secondary look, filled otherwise.
QPushButton *button(const QString &text, char32_t glyph, bool outlined, const QString &objectName, QWidget *parent);

/// "Current version: v1.0.2".
QString currentVersionText();
/// The provider's error, or a general one when it gave none.
QString errorText(const UpdateProvider &provider);

/// The spinner beside the state's text while checking or installing.
BusySpinner *statusSpinner(QWidget *parent);
/// The state's text: in the danger colour for an error, at `weight`.
void setStatusLook(QLabel *statusText, bool error, int weight = 400);

/// The download's bar, `height` pixels tall, without text of its own.
QProgressBar *progressBar(const QString &objectName, int height, QWidget *parent);
void setProgress(QProgressBar *bar, double progress);

/// "Download Update", "Install & Restart" and "Try Again", wired to the provider.
struct Actions {
    QPushButton *download = nullptr;
    QPushButton *install = nullptr;
    QPushButton *retry = nullptr;

    /// Each shown in the one state it acts in.
    void show(const UpdateProvider &provider) const;
};
/// The object names take `namePrefix` in front: "" gives "downloadButton", "panel" "panelDownloadButton".
Actions actions(UpdateProvider &provider, const QString &namePrefix, QWidget *parent);

} // namespace UpdateViewParts
