/*
 * Builds the settings page for updates and keeps it in step with a shared UpdateProvider. The
 * constructor lays out one card: the application row with version chip and check button, then a
 * divider, a status row, a progress row and the action buttons. _refresh sets visibility, texts,
 * icons and colours from the provider's status and info, once at the end of construction and again
 * on each changed signal. Clicks go straight to the provider, so the page changes when the
 * provider signals back.
 */
#include "update_panel.h"

#include "app_context.h"
#include "app_theme.h"
#include "busy_spinner.h"
#include "icon_label.h"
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
#include <QVBoxLayout>

using namespace UpdateViewParts;
namespace Glyph = MaterialIcons::Glyph;

// The application context has to be able to supply an UpdateProvider by the time the page is
// built. The constructor below does the work with whichever provider it is given.
UpdatePanel::UpdatePanel(QWidget *parent)
    : UpdatePanel(AppContext::instance().provider<UpdateProvider>(), parent)
{
}

// The provider is kept by reference and has to outlive the panel.
UpdatePanel::UpdatePanel(UpdateProvider &provider, QWidget *parent)
    : QWidget(parent)
    , _provider(provider)
{
    setObjectName(QStringLiteral("updatePanel"));
    const AppTheme::Colors &c = AppTheme::current();
    QVBoxLayout *column = SettingsPage::frame(
        this, Glyph::update, QStringLiteral("Update"), QStringLiteral("Check for and install new versions"));
    // The layout returned by frame sits on a widget of its own, and the card becomes a child of
    // that widget rather than of the panel directly.
    QWidget *body = column->parentWidget();

    auto *card = new QFrame(body);
    card->setProperty("card", true);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 18, 20, 18);
    cardColumn->setSpacing(14);

    auto *appRow = new QHBoxLayout;
    appRow->setSpacing(12);
    appRow->addWidget(iconLabel(Glyph::systemUpdate, c.primary, 28, card));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel *appName = label(QStringLiteral("appName"), card, nullptr, 15, 600);
    appName->setText(QStringLiteral("Velora PC"));
    names->addWidget(appName);
    QLabel *appKind = label(QStringLiteral("appKind"), card, "mutedText", 12);
    appKind->setText(QStringLiteral("Desktop application"));
    names->addWidget(appKind);
    QLabel *current = label(QStringLiteral("appCurrentVersion"), card, "mutedText", 12);
    current->setText(currentVersionText());
    names->addWidget(current);
    appRow->addLayout(names, 1);
    _chipFrame = new QFrame(card);
    // The style sheet set in _refresh selects the frame by this name, so the two have to be
    // changed together.
    _chipFrame->setObjectName(QStringLiteral("versionChipFrame"));
    auto *chipRow = new QHBoxLayout(_chipFrame);
    chipRow->setContentsMargins(10, 3, 10, 3);
    chipRow->setSpacing(4);
    _chipIcon = iconLabel(Glyph::checkCircle, AppTheme::current().successText, 16, _chipFrame);
    chipRow->addWidget(_chipIcon);
    // Has no style of its own: its colour and weight come from the QLabel rule in the frame's
    // sheet, which _refresh rewrites with the status.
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
    // The stretch takes the rest of the button's width and holds the spinner at the left end.
    checkInside->addStretch(1);
    appRow->addWidget(_check);
    cardColumn->addLayout(appRow);

    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("updateDivider"));
    divider->setProperty("divider", true);
    _divider = divider;
    cardColumn->addWidget(divider);

    _statusRow = new QWidget(card);
    auto *statusLine = new QHBoxLayout(_statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(10);
    _spinner = statusSpinner(_statusRow);
    // Aligned to the top, so the spinner stays beside the status text when the notes and the file
    // name make the row taller.
    statusLine->addWidget(_spinner, 0, Qt::AlignTop);
    _statusIcon = new QLabel(_statusRow);
    // The same 22 pixels as the pixmap _refresh puts in. There is no glyph yet, because both glyph
    // and colour depend on the status.
    _statusIcon->setFixedSize(22, 22);
    statusLine->addWidget(_statusIcon, 0, Qt::AlignTop);
    auto *statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(4);
    _statusText = label(QStringLiteral("panelStatusText"), _statusRow);
    statusTexts->addWidget(_statusText);
    _notes = label(QStringLiteral("panelNotes"), _statusRow, "mutedText");
    statusTexts->addWidget(_notes);
    _fileName = label(QStringLiteral("panelFileName"), _statusRow, "mutedText", 12);
    statusTexts->addWidget(_fileName);
    statusLine->addLayout(statusTexts, 1);
    cardColumn->addWidget(_statusRow);

    _progressRow = new QWidget(card);
    auto *progressLine = new QHBoxLayout(_progressRow);
    progressLine->setContentsMargins(0, 0, 0, 0);
    progressLine->setSpacing(10);
    _progress = progressBar(QStringLiteral("panelProgress"), 10, _progressRow);
    progressLine->addWidget(_progress, 1);
    _percent = label(QStringLiteral("panelPercent"), _progressRow, "mutedText");
    // label turns word wrap on; the percentage has to stay on one line beside the bar, which takes
    // the spare width.
    _percent->setWordWrap(false);
    progressLine->addWidget(_percent);
    cardColumn->addWidget(_progressRow);

    auto *actions = new QHBoxLayout;
    // The prefix gives names such as panelDownloadButton, which keeps these buttons apart from the
    // dialog's downloadButton when both views exist.
    _actions = UpdateViewParts::actions(_provider, QStringLiteral("panel"), card);
    for (QPushButton *b : { _actions.download, _actions.install, _actions.retry })
        actions->addWidget(b);
    // Keeps the visible button at the left at its natural width.
    actions->addStretch(1);
    cardColumn->addLayout(actions);

    column->addWidget(card);
    column->addStretch(1);

    connect(&_provider, &UpdateProvider::changed, this, &UpdatePanel::_refresh);
    // Brings the page to the provider's present state, which may already be in the middle of a
    // download. It comes last because it uses the widgets built above.
    _refresh();
}

UpdatePanel::~UpdatePanel() = default;

// Sets or hides each part whatever was shown before, so nothing of an earlier status stays in
// view. It only reads the provider and can be called at any time.
void UpdatePanel::_refresh()
{
    const AppTheme::Colors &c = AppTheme::current();
    const UpdateStatus status = _provider.status();
    const std::optional<UpdateInfo> &info = _provider.info();

    const bool latest = status == UpdateStatus::upToDate;
    // The plus binds more tightly than the conditional, so the "v" belongs to the version alone:
    // the chip reads "Latest" or, for version 1.2.0, "v1.2.0".
    _chip->setText(latest ? QStringLiteral("Latest") : QStringLiteral("v") + currentAppVersion());
    _chipIcon->setVisible(latest);
    // One arg call fills both places marked %1, so the background and the text share a colour
    // role: successText on the latest version, primary otherwise.
    AppTheme::setSheet(_chipFrame,
        QStringLiteral("QFrame#versionChipFrame { border-radius: 11px; background: @%1:0.12; }"
                       " QLabel { color: @%1; font-weight: 600; background: transparent; }")
            .arg(latest ? QStringLiteral("successText") : QStringLiteral("primary")));

    const bool checking = status == UpdateStatus::checking;
    // Disabled while a check, a download or an installation runs, so a click cannot start a check
    // in the middle of one.
    _check->setEnabled(
        status != UpdateStatus::checking && status != UpdateStatus::downloading && status != UpdateStatus::installing);
    _checkSpinner->setVisible(checking);
    // Goes with the spinner line above: the icon is emptied exactly when the spinner shows, as
    // both take the left end of the button.
    _check->setIcon(checking ? QIcon() : MaterialIcons::icon(Glyph::refresh, c.primary, 18));

    // A check always answers, also when there is nothing newer.
    const bool details = status != UpdateStatus::idle;
    // When idle, divider and status row go together, or the card would end in a line with nothing
    // under it.
    _divider->setVisible(details);
    _statusRow->setVisible(details);

    // The switch only fills these variables and the widgets are set after it. A status that leaves
    // one alone gets its default: no text, no icon, no spinner, weight 400.
    QString text;
    std::optional<std::pair<char32_t, QColor>> icon;
    bool busy = false;
    int weight = 400;
    switch (status) {
    case UpdateStatus::checking:
        text = QStringLiteral("Checking for updates...");
        busy = true;
        break;
    case UpdateStatus::available:
        // info is optional and is tested before use, since the status alone does not prove that it
        // holds a value.
        text = QStringLiteral("New version v%1 is available").arg(info ? info->latestVersion : QString());
        icon = std::pair { Glyph::newReleases, AppTheme::current().warning };
        weight = 600;
        break;
    case UpdateStatus::downloading:
        text = QStringLiteral("Downloading update...");
        break;
    case UpdateStatus::downloaded:
        text = QStringLiteral("Update downloaded. Ready to install.");
        icon = std::pair { Glyph::done, AppTheme::current().successText };
        break;
    case UpdateStatus::installing:
        text = QStringLiteral("Installing... the app will restart automatically.");
        busy = true;
        break;
    case UpdateStatus::error:
        text = errorText(_provider);
        // An error that cannot be retried is shown as a piece of information in the primary colour
        // and not as a failure; setStatusLook below makes the same distinction for the text.
        icon = _provider.canRetry() ? std::pair { Glyph::errorOutline, c.error }
                                    : std::pair { Glyph::info, c.primary };
        break;
    case UpdateStatus::upToDate:
        text = QStringLiteral("You have the latest version (%1)").arg(currentAppVersion());
        icon = std::pair { Glyph::checkCircle, AppTheme::current().successText };
        break;
    case UpdateStatus::idle:
        break;
    }
    _statusText->setText(text);
    // The weight is passed on each call, so the 600 of an available update goes back to 400 with
    // the next status.
    setStatusLook(_statusText, _provider.canRetry(), weight);
    _spinner->setVisible(busy);
    _statusIcon->setVisible(icon.has_value());
    // Without an icon the old pixmap stays in the label, which has just been hidden.
    if (icon)
        _statusIcon->setPixmap(MaterialIcons::pixmap(icon->first, icon->second, 22));

    // Includes the test of info, so the two lines below may read the notes whenever this is true.
    const bool offered = status == UpdateStatus::available && info;
    _notes->setVisible(offered && !info->notes.isEmpty());
    _notes->setText(offered ? info->notes : QString());
    // The file name stays from the offer until the download is ready to install, while the notes
    // are shown with the offer alone. The test of info comes first because the name is read
    // through it.
    const bool showFile = info && !info->fileName().isEmpty()
        && (status == UpdateStatus::available || status == UpdateStatus::downloading
            || status == UpdateStatus::downloaded);
    _fileName->setVisible(showFile);
    _fileName->setText(showFile ? QStringLiteral("File: ") + info->fileName() : QString());

    const bool downloading = status == UpdateStatus::downloading;
    _progressRow->setVisible(downloading);
    // Bar and percentage are also set while their row is hidden, so they hold the provider's value
    // when it appears.
    setProgress(_progress, _provider.progress());
    _percent->setText(QStringLiteral("%1%").arg(percent(_provider.progress())));

    // The buttons' visibility is decided in the shared helper, so the panel and the dialog offer
    // the same action for the same state.
    _actions.show(_provider);
}
