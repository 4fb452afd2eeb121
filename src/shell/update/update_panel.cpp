#include "update_panel.h"

#include "app_context.h"
#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "settings_page.h"
#include "update_feed.h"
#include "update_provider.h"
#include "update_view_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace UpdateViewParts;
namespace Glyph = MaterialIcons::Glyph;

UpdatePanel::UpdatePanel(QWidget *parent)
    : UpdatePanel(AppContext::instance().provider<UpdateProvider>(), parent)
{
}

UpdatePanel::UpdatePanel(UpdateProvider &provider, QWidget *parent)
    : QWidget(parent)
    , _provider(provider)
{
    setObjectName(QStringLiteral("updatePanel"));
    const AppTheme::Colors &c = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("updatePanelPage"));
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(24, 24, 24, 24);
    auto *body = new QWidget(page);
    body->setMaximumWidth(720);
    pageRow->addWidget(body, 1, Qt::AlignTop);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    scroll->setWidget(page);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(SettingsPage::gradientTile(Glyph::update, 48, body));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = label(QStringLiteral("updatePanelTitle"), body, QColor(), 0, 700);
    title->setText(QStringLiteral("Update"));
    QFont titleFont = title->font();
    titleFont.setPointSize(22);
    title->setFont(titleFont);
    titles->addWidget(title);
    QLabel *subtitle = label(QStringLiteral("updatePanelSubtitle"), body, grey);
    subtitle->setText(QStringLiteral("Check for and install new versions"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto *card = new QFrame(body);
    card->setProperty("card", true);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 18, 20, 18);
    cardColumn->setSpacing(14);

    auto *appRow = new QHBoxLayout;
    appRow->setSpacing(12);
    appRow->addWidget(glyph(Glyph::systemUpdate, c.primary, 28, card));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel *appName = label(QStringLiteral("appName"), card, QColor(), 15, 600);
    appName->setText(QStringLiteral("Velora PC"));
    names->addWidget(appName);
    QLabel *appKind = label(QStringLiteral("appKind"), card, grey, 12);
    appKind->setText(QStringLiteral("Desktop application"));
    names->addWidget(appKind);
    QLabel *current = label(QStringLiteral("appCurrentVersion"), card, grey, 12);
    current->setText(QStringLiteral("Current version: v") + currentAppVersion());
    names->addWidget(current);
    appRow->addLayout(names, 1);
    _chipFrame = new QFrame(card);
    _chipFrame->setObjectName(QStringLiteral("versionChipFrame"));
    auto *chipRow = new QHBoxLayout(_chipFrame);
    chipRow->setContentsMargins(10, 3, 10, 3);
    chipRow->setSpacing(4);
    _chipIcon = glyph(Glyph::checkCircle, green, 16, _chipFrame);
    chipRow->addWidget(_chipIcon);
    _chip = new QLabel(_chipFrame);
    _chip->setObjectName(QStringLiteral("versionChip"));
    _chip->setTextFormat(Qt::PlainText);
    chipRow->addWidget(_chip);
    appRow->addWidget(_chipFrame);
    _check = button(QStringLiteral("Check Update"), Glyph::refresh, true, QStringLiteral("panelCheckButton"), card);
    connect(_check, &QPushButton::clicked, &_provider, &UpdateProvider::checkForUpdate);
    // In a check the button holds a small spinner in place of its icon.
    auto *checkInside = new QHBoxLayout(_check);
    checkInside->setContentsMargins(12, 0, 0, 0);
    _checkSpinner = new BusySpinner(_check);
    _checkSpinner->setDiameter(16, 2);
    _checkSpinner->setColor(c.primary);
    checkInside->addWidget(_checkSpinner, 0, Qt::AlignVCenter);
    checkInside->addStretch(1);
    appRow->addWidget(_check);
    cardColumn->addLayout(appRow);

    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("updateDivider"));
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg((c.outlineVariant.isValid() ? c.outlineVariant : c.onBackground).name()));
    _divider = divider;
    cardColumn->addWidget(divider);

    _statusRow = new QWidget(card);
    auto *statusLine = new QHBoxLayout(_statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(10);
    _spinner = new BusySpinner(_statusRow);
    _spinner->setDiameter(18, 2.5);
    _spinner->setColor(c.primary);
    statusLine->addWidget(_spinner, 0, Qt::AlignTop);
    _statusIcon = new QLabel(_statusRow);
    _statusIcon->setFixedSize(22, 22);
    statusLine->addWidget(_statusIcon, 0, Qt::AlignTop);
    auto *statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(4);
    _statusText = label(QStringLiteral("panelStatusText"), _statusRow);
    statusTexts->addWidget(_statusText);
    _notes = label(QStringLiteral("panelNotes"), _statusRow, grey);
    statusTexts->addWidget(_notes);
    _fileName = label(QStringLiteral("panelFileName"), _statusRow, grey, 12);
    statusTexts->addWidget(_fileName);
    statusLine->addLayout(statusTexts, 1);
    cardColumn->addWidget(_statusRow);

    _progressRow = new QWidget(card);
    auto *progressLine = new QHBoxLayout(_progressRow);
    progressLine->setContentsMargins(0, 0, 0, 0);
    progressLine->setSpacing(10);
    _progress = new QProgressBar(_progressRow);
    _progress->setObjectName(QStringLiteral("panelProgress"));
    _progress->setRange(0, 1000);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(10);
    _progress->setAccessibleName(QStringLiteral("Download progress"));
    progressLine->addWidget(_progress, 1);
    _percent = label(QStringLiteral("panelPercent"), _progressRow, grey);
    _percent->setWordWrap(false);
    progressLine->addWidget(_percent);
    cardColumn->addWidget(_progressRow);

    auto *actions = new QHBoxLayout;
    _download = button(
        QStringLiteral("Download Update"), Glyph::fileDownload, false, QStringLiteral("panelDownloadButton"), card);
    _install = button(
        QStringLiteral("Install & Restart"), Glyph::restartAlt, false, QStringLiteral("panelInstallButton"), card);
    _retry = button(QStringLiteral("Try Again"), Glyph::refresh, true, QStringLiteral("panelRetryButton"), card);
    for (QPushButton *b : { _download, _install, _retry })
        actions->addWidget(b);
    actions->addStretch(1);
    connect(_download, &QPushButton::clicked, &_provider, &UpdateProvider::download);
    connect(_install, &QPushButton::clicked, &_provider, &UpdateProvider::installAndRestart);
    connect(_retry, &QPushButton::clicked, &_provider, &UpdateProvider::checkForUpdate);
    cardColumn->addLayout(actions);

    column->addWidget(card);
    column->addStretch(1);

    connect(&_provider, &UpdateProvider::changed, this, &UpdatePanel::_refresh);
    _refresh();
}

UpdatePanel::~UpdatePanel() = default;

void UpdatePanel::_refresh()
{
    const AppTheme::Colors &c = AppTheme::current();
    const UpdateStatus status = _provider.status();
    const std::optional<UpdateInfo> &info = _provider.info();

    const bool latest = status == UpdateStatus::upToDate;
    const QColor chipColor = latest ? green : c.primary;
    _chip->setText(latest ? QStringLiteral("Latest") : QStringLiteral("v") + currentAppVersion());
    _chipIcon->setVisible(latest);
    _chipFrame->setStyleSheet(
        QStringLiteral("QFrame#versionChipFrame { border-radius: 11px; background: rgba(%1, %2, %3, 0.12); }"
                       " QLabel { color: %4; font-weight: 600; background: transparent; }")
            .arg(chipColor.red())
            .arg(chipColor.green())
            .arg(chipColor.blue())
            .arg(chipColor.name()));

    const bool checking = status == UpdateStatus::checking;
    _check->setEnabled(
        status != UpdateStatus::checking && status != UpdateStatus::downloading && status != UpdateStatus::installing);
    _checkSpinner->setVisible(checking);
    _check->setIcon(checking ? QIcon() : MaterialIcons::icon(Glyph::refresh, c.primary, 18));

    // A check always answers, also when there is nothing newer.
    const bool details = status != UpdateStatus::idle;
    _divider->setVisible(details);
    _statusRow->setVisible(details);

    QString text;
    std::optional<std::pair<char32_t, QColor>> icon;
    bool busy = false;
    int weight = 400;
    QColor textColor;
    switch (status) {
    case UpdateStatus::checking:
        text = QStringLiteral("Checking for updates...");
        busy = true;
        break;
    case UpdateStatus::available:
        text = QStringLiteral("New version v%1 is available").arg(info ? info->latestVersion : QString());
        icon = std::pair { Glyph::newReleases, amber };
        weight = 600;
        break;
    case UpdateStatus::downloading:
        text = QStringLiteral("Downloading update...");
        break;
    case UpdateStatus::downloaded:
        text = QStringLiteral("Update downloaded. Ready to install.");
        icon = std::pair { Glyph::done, green };
        break;
    case UpdateStatus::installing:
        text = QStringLiteral("Installing... the app will restart automatically.");
        busy = true;
        break;
    case UpdateStatus::error:
        text = _provider.error().value_or(QStringLiteral("Something went wrong."));
        icon = std::pair { Glyph::errorOutline, c.error };
        textColor = c.error;
        break;
    case UpdateStatus::upToDate:
        text = QStringLiteral("You have the latest version (%1)").arg(currentAppVersion());
        icon = std::pair { Glyph::checkCircle, green };
        break;
    case UpdateStatus::idle:
        break;
    }
    _statusText->setText(text);
    _statusText->setStyleSheet(
        QStringLiteral("font-weight: %1;%2")
            .arg(weight)
            .arg(textColor.isValid() ? QStringLiteral(" color: %1;").arg(textColor.name()) : QString()));
    _spinner->setVisible(busy);
    _statusIcon->setVisible(icon.has_value());
    if (icon)
        _statusIcon->setPixmap(MaterialIcons::pixmap(icon->first, icon->second, 22));

    const bool offered = status == UpdateStatus::available && info;
    _notes->setVisible(offered && !info->notes.isEmpty());
    _notes->setText(offered ? info->notes : QString());
    const bool showFile = info && !info->fileName().isEmpty()
        && (status == UpdateStatus::available || status == UpdateStatus::downloading
            || status == UpdateStatus::downloaded);
    _fileName->setVisible(showFile);
    _fileName->setText(showFile ? QStringLiteral("File: ") + info->fileName() : QString());

    const bool downloading = status == UpdateStatus::downloading;
    _progressRow->setVisible(downloading);
    _progress->setValue(qRound(qBound(0.0, _provider.progress(), 1.0) * 1000));
    _percent->setText(QStringLiteral("%1%").arg(percent(_provider.progress())));

    _download->setVisible(status == UpdateStatus::available);
    _install->setVisible(status == UpdateStatus::downloaded);
    _retry->setVisible(status == UpdateStatus::error);
}
