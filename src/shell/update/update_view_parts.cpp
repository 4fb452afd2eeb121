/*
 * Supplies the widgets, texts and button logic that the update dialog and the update panel share,
 * so both react alike to the same provider. The builder functions return widgets owned by the
 * parent they are given, and the setters adjust them later. actions creates and connects the three
 * action buttons once; Actions::show then has to run after each change of state to choose which
 * are visible.
 */
#include "update_view_parts.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "update_feed.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace UpdateViewParts
{

namespace Glyph = MaterialIcons::Glyph;

// Rounds to the nearest whole number and keeps it within 0 to 100: 0.426 gives 43 and 1.2 gives
// 100.
int percent(double progress)
{
    return qBound(0, int(std::lround(progress * 100)), 100);
}

QLabel *label(const QString &objectName, QWidget *parent, const char *colorRole, int pixelSize, int weight)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    // Without this QLabel guesses the format, and notes that look like HTML would be rendered
    // instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // A null role and a size or weight of zero add nothing. The role "mutedText" with size 12
    // gives "color: @mutedText;font-size: 12px;".
    QString style;
    if (colorRole)
        style += QStringLiteral("color: @%1;").arg(QLatin1String(colorRole));
    if (pixelSize > 0)
        style += QStringLiteral("font-size: %1px;").arg(pixelSize);
    if (weight > 0)
        style += QStringLiteral("font-weight: %1;").arg(weight);
    if (!style.isEmpty())
        AppTheme::setSheet(l, style);
    return l;
}

QPushButton *button(const QString &text, char32_t glyph, bool outlined, const QString &objectName, QWidget *parent)
{
    // A button reads "&" as the mark of its shortcut letter; these texts mean the character.
    auto *b = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    b->setObjectName(objectName);
    const AppTheme::Colors &c = AppTheme::current();
    b->setIcon(MaterialIcons::icon(glyph, outlined ? c.primary : c.onPrimary, 18));
    if (outlined)
        b->setProperty("variant", QStringLiteral("outlined"));
    b->setMinimumHeight(38);
    return b;
}

QString currentVersionText()
{
    return QStringLiteral("Current version: v") + currentAppVersion();
}

QString errorText(const UpdateProvider &provider)
{
    // The general sentence stands in when the provider reports no error text.
    return provider.error().value_or(QStringLiteral("Something went wrong."));
}

BusySpinner *statusSpinner(QWidget *parent)
{
    auto *spinner = new BusySpinner(parent);
    spinner->setDiameter(18, 2.5);
    spinner->setColor(AppTheme::current().primary);
    return spinner;
}

// Weight and colour are written together on each call: 600 with an error gives "font-weight: 600;
// color: @error;", and a call without an error drops the colour again.
void setStatusLook(QLabel *statusText, bool error, int weight)
{
    // In the label's own sheet, so a change of look keeps the weight as well as the colour.
    AppTheme::setSheet(statusText,
        QStringLiteral("font-weight: %1;%2").arg(weight).arg(error ? QStringLiteral(" color: @error;") : QString()));
}

QProgressBar *progressBar(const QString &objectName, int height, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    // A thousand steps let the bar move by tenths of a percent, finer than the whole numbers
    // beside it.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    bar->setAccessibleName(QStringLiteral("Download progress"));
    return bar;
}

void setProgress(QProgressBar *bar, double progress)
{
    // The value is bounded before it is scaled to the bar's range: 0.4567 becomes 457 of 1000.
    bar->setValue(qRound(qBound(0.0, progress, 1.0) * bar->maximum()));
}

// The three pointers must have been filled by actions before. Retry follows canRetry and not the
// status itself.
void Actions::show(const UpdateProvider &provider) const
{
    const UpdateStatus status = provider.status();
    download->setVisible(status == UpdateStatus::available);
    install->setVisible(status == UpdateStatus::downloaded);
    retry->setVisible(provider.canRetry());
}

Actions actions(UpdateProvider &provider, const QString &namePrefix, QWidget *parent)
{
    // With an empty prefix "Download" becomes "downloadButton"; with "panel" it becomes
    // "panelDownloadButton".
    const auto name = [&namePrefix](const QString &what) -> QString {
        if (namePrefix.isEmpty())
            return what.at(0).toLower() + what.mid(1) + QStringLiteral("Button");
        return namePrefix + what + QStringLiteral("Button");
    };
    Actions a;
    a.download = button(
        QStringLiteral("Download Update"), Glyph::fileDownload, false, name(QStringLiteral("Download")), parent);
    a.install = button(
        QStringLiteral("Install & Restart"), Glyph::restartAlt, false, name(QStringLiteral("Install")), parent);
    a.retry = button(QStringLiteral("Try Again"), Glyph::refresh, true, name(QStringLiteral("Retry")), parent);
    QObject::connect(a.download, &QPushButton::clicked, &provider, &UpdateProvider::download);
    QObject::connect(a.install, &QPushButton::clicked, &provider, &UpdateProvider::installAndRestart);
    // Trying again starts over with a new check, whichever step failed.
    QObject::connect(a.retry, &QPushButton::clicked, &provider, &UpdateProvider::checkForUpdate);
    return a;
}

} // namespace UpdateViewParts
