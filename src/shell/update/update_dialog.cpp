#include "update_dialog.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "update_feed.h"
#include "update_provider.h"
#include "update_view_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace UpdateViewParts;
namespace Glyph = MaterialIcons::Glyph;

UpdateDialog::UpdateDialog(UpdateProvider &provider, QWidget *parent)
    : QDialog(parent)
    , _provider(provider)
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Software Update"));
    const AppTheme::Colors &c = AppTheme::current();
    setWindowIcon(MaterialIcons::icon(Glyph::systemUpdate, c.primary));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(glyph(Glyph::systemUpdate, c.primary, 24, this));
    QLabel *title = label(QStringLiteral("updateDialogTitle"), this, QColor(), 19, 600);
    title->setText(QStringLiteral("Software Update"));
    header->addWidget(title, 1);
    outer->addLayout(header);

    auto *content = new QWidget(this);
    content->setFixedWidth(380);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *current = label(QStringLiteral("currentVersionLabel"), content, AppTheme::current().mutedText);
    current->setText(QStringLiteral("Current version: v") + currentAppVersion());
    column->addWidget(current);
    _latest = label(QStringLiteral("latestVersionLabel"), content, AppTheme::current().mutedText);
    column->addWidget(_latest);
    _notes = label(QStringLiteral("updateNotes"), content);
    column->addWidget(_notes);
    _fileName = label(QStringLiteral("updateFileName"), content, AppTheme::current().mutedText, 12);
    column->addWidget(_fileName);
    column->addSpacing(10);

    _statusRow = new QWidget(content);
    auto *statusLine = new QHBoxLayout(_statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(10);
    _spinner = new BusySpinner(_statusRow);
    _spinner->setDiameter(18, 2.5);
    _spinner->setColor(c.primary);
    statusLine->addWidget(_spinner);
    _statusIcon = glyph(Glyph::checkCircle, AppTheme::current().successText, 20, _statusRow);
    statusLine->addWidget(_statusIcon);
    _statusText = label(QStringLiteral("updateStatusText"), _statusRow);
    statusLine->addWidget(_statusText, 1);
    column->addWidget(_statusRow);

    _progress = new QProgressBar(content);
    _progress->setObjectName(QStringLiteral("updateProgress"));
    _progress->setRange(0, 1000);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(8);
    _progress->setAccessibleName(QStringLiteral("Download progress"));
    column->addWidget(_progress);
    _percent = label(QStringLiteral("updatePercent"), content, AppTheme::current().mutedText);
    column->addWidget(_percent);

    _check = button(QStringLiteral("Check for Updates"), Glyph::search, true, QStringLiteral("checkButton"), content);
    _download = button(
        QStringLiteral("Download Update"), Glyph::fileDownload, false, QStringLiteral("downloadButton"), content);
    _install = button(
        QStringLiteral("Install & Restart"), Glyph::restartAlt, false, QStringLiteral("installButton"), content);
    _retry = button(QStringLiteral("Try Again"), Glyph::refresh, true, QStringLiteral("retryButton"), content);
    for (QPushButton *b : { _check, _download, _install, _retry })
        column->addWidget(b);
    connect(_check, &QPushButton::clicked, &_provider, &UpdateProvider::checkForUpdate);
    connect(_retry, &QPushButton::clicked, &_provider, &UpdateProvider::checkForUpdate);
    connect(_download, &QPushButton::clicked, &_provider, &UpdateProvider::download);
    connect(_install, &QPushButton::clicked, &_provider, &UpdateProvider::installAndRestart);
    outer->addWidget(content);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    _close = new QPushButton(QStringLiteral("Close"), this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setProperty("variant", QStringLiteral("text"));
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(_close);
    outer->addLayout(footer);

    connect(&_provider, &UpdateProvider::changed, this, &UpdateDialog::_refresh);
    _refresh();
}

UpdateDialog::~UpdateDialog() = default;

UpdateDialog *UpdateDialog::showFor(QWidget *context, UpdateProvider &provider)
{
    auto *dialog = new UpdateDialog(provider, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void UpdateDialog::_refresh()
{
    const UpdateStatus status = _provider.status();
    const std::optional<UpdateInfo> &info = _provider.info();
    _latest->setVisible(info.has_value());
    _notes->setVisible(info && !info->notes.isEmpty());
    _fileName->setVisible(info && !info->fileName().isEmpty());
    if (info) {
        _latest->setText(QStringLiteral("Latest version: v") + info->latestVersion);
        _notes->setText(info->notes);
        _fileName->setText(QStringLiteral("File: ") + info->fileName());
    }

    QString text;
    bool busy = false;
    std::optional<char32_t> icon;
    QColor textColor;
    switch (status) {
    case UpdateStatus::checking:
        text = QStringLiteral("Checking for updates...");
        busy = true;
        break;
    case UpdateStatus::upToDate:
        text = QStringLiteral("You are on the latest version.");
        icon = Glyph::checkCircle;
        break;
    case UpdateStatus::downloading:
        break;
    case UpdateStatus::installing:
        text = QStringLiteral("Installing... the app will restart.");
        busy = true;
        break;
    case UpdateStatus::error:
        text = _provider.error().value_or(QStringLiteral("Something went wrong."));
        textColor = AppTheme::current().error;
        break;
    case UpdateStatus::idle:
    case UpdateStatus::available:
    case UpdateStatus::downloaded:
        break;
    }
    _statusRow->setVisible(!text.isEmpty());
    _statusText->setText(text);
    _statusText->setStyleSheet(textColor.isValid() ? QStringLiteral("color: %1;").arg(textColor.name()) : QString());
    _spinner->setVisible(busy);
    _statusIcon->setVisible(icon.has_value());

    const bool downloading = status == UpdateStatus::downloading;
    _progress->setVisible(downloading);
    _percent->setVisible(downloading);
    _progress->setValue(qRound(qBound(0.0, _provider.progress(), 1.0) * 1000));
    _percent->setText(QStringLiteral("Downloading... %1%").arg(percent(_provider.progress())));

    _check->setVisible(status == UpdateStatus::idle);
    _download->setVisible(status == UpdateStatus::available);
    _install->setVisible(status == UpdateStatus::downloaded);
    _retry->setVisible(status == UpdateStatus::error);

    // Focus goes to the action a clerk would take next; without one, to "Close".
    QPushButton *next = _close;
    for (QPushButton *b : { _check, _download, _install, _retry }) {
        if (b->isVisibleTo(this))
            next = b;
    }
    next->setDefault(true);
    if (focusWidget() != next)
        next->setFocus();
}
