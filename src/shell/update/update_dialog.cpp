/*
 * Shows the software update dialog and keeps it in step with a shared UpdateProvider. The
 * constructor builds the rows once; _refresh then shows, hides and fills them from the provider's
 * status and info, first directly and afterwards on each changed signal. The check and action
 * buttons call the provider and not the dialog, so a click shows its effect when the provider
 * signals back.
 */
#include "update_dialog.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "icon_label.h"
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

// The provider is kept by reference and has to outlive the dialog.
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
    header->addWidget(iconLabel(Glyph::systemUpdate, c.primary, 24, this));
    QLabel *title = label(QStringLiteral("updateDialogTitle"), this, nullptr, 19, 600);
    title->setText(QStringLiteral("Software Update"));
    header->addWidget(title, 1);
    outer->addLayout(header);

    auto *content = new QWidget(this);
    // The fixed width gives the word-wrapped labels a known line length, so long notes add height
    // to the dialog and not width.
    content->setFixedWidth(380);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *current = label(QStringLiteral("currentVersionLabel"), content, "mutedText");
    current->setText(currentVersionText());
    column->addWidget(current);
    _latest = label(QStringLiteral("latestVersionLabel"), content, "mutedText");
    column->addWidget(_latest);
    _notes = label(QStringLiteral("updateNotes"), content);
    column->addWidget(_notes);
    _fileName = label(QStringLiteral("updateFileName"), content, "mutedText", 12);
    column->addWidget(_fileName);
    column->addSpacing(10);

    _statusRow = new QWidget(content);
    auto *statusLine = new QHBoxLayout(_statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(10);
    // The spinner and the icon share the start of this line; _refresh shows at most one of them,
    // depending on the status.
    _spinner = statusSpinner(_statusRow);
    statusLine->addWidget(_spinner);
    _statusIcon = iconLabel(Glyph::checkCircle, AppTheme::current().successText, 20, _statusRow);
    statusLine->addWidget(_statusIcon);
    _statusText = label(QStringLiteral("updateStatusText"), _statusRow);
    statusLine->addWidget(_statusText, 1);
    column->addWidget(_statusRow);

    _progress = progressBar(QStringLiteral("updateProgress"), 8, content);
    column->addWidget(_progress);
    _percent = label(QStringLiteral("updatePercent"), content, "mutedText");
    column->addWidget(_percent);

    _check = button(QStringLiteral("Check for Updates"), Glyph::search, true, QStringLiteral("checkButton"), content);
    // The empty prefix gives the buttons the object names downloadButton, installButton and
    // retryButton.
    _actions = UpdateViewParts::actions(_provider, QString(), content);
    for (QPushButton *b : { _check, _actions.download, _actions.install, _actions.retry })
        column->addWidget(b);
    connect(_check, &QPushButton::clicked, &_provider, &UpdateProvider::checkForUpdate);
    outer->addWidget(content);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    _close = new QPushButton(QStringLiteral("Close"), this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setProperty("variant", QStringLiteral("text"));
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(_close);
    outer->addLayout(footer);

    // The dialog is the receiver, so the connection ends with it while the provider lives on.
    connect(&_provider, &UpdateProvider::changed, this, &UpdateDialog::_refresh);
    // The signal tells of later changes only, so the present state is read once here. This has to
    // come last, because _refresh uses the widgets built above.
    _refresh();
}

UpdateDialog::~UpdateDialog() = default;

UpdateDialog *UpdateDialog::showFor(QWidget *context, UpdateProvider &provider)
{
    // The parent is the top-level window around the context widget; a null context gives a dialog
    // without a parent. Because of WA_DeleteOnClose, a caller that keeps the returned pointer must
    // expect it to dangle once the dialog is closed.
    auto *dialog = new UpdateDialog(provider, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Works out the whole view from the provider's present state and not from what was shown before,
// so it may be called at any time and any number of times.
void UpdateDialog::_refresh()
{
    const UpdateStatus status = _provider.status();
    const std::optional<UpdateInfo> &info = _provider.info();
    _latest->setVisible(info.has_value());
    _notes->setVisible(info && !info->notes.isEmpty());
    _fileName->setVisible(info && !info->fileName().isEmpty());
    // Without info the three labels keep their former text, which is not seen because they were
    // hidden just above.
    if (info) {
        _latest->setText(QStringLiteral("Latest version: v") + info->latestVersion);
        _notes->setText(info->notes);
        _fileName->setText(QStringLiteral("File: ") + info->fileName());
    }

    QString text;
    bool busy = false;
    std::optional<char32_t> icon;
    switch (status) {
    case UpdateStatus::checking:
        text = QStringLiteral("Checking for updates...");
        busy = true;
        break;
    case UpdateStatus::upToDate:
        text = QStringLiteral("You are on the latest version.");
        icon = Glyph::checkCircle;
        break;
    // The percentage label below already says that a download is running, so the text stays empty
    // and the status row hidden.
    case UpdateStatus::downloading:
        break;
    case UpdateStatus::installing:
        text = QStringLiteral("Installing... the app will restart.");
        busy = true;
        break;
    case UpdateStatus::error:
        text = errorText(_provider);
        break;
    // In these states the visible button says enough, and the status row stays hidden.
    case UpdateStatus::idle:
    case UpdateStatus::available:
    case UpdateStatus::downloaded:
        break;
    }
    _statusRow->setVisible(!text.isEmpty());
    _statusText->setText(text);
    // The error colour follows canRetry and not the error status, so an error that offers no retry
    // is shown in the normal colour.
    setStatusLook(_statusText, _provider.canRetry());
    _spinner->setVisible(busy);
    _statusIcon->setVisible(icon.has_value());

    const bool downloading = status == UpdateStatus::downloading;
    _progress->setVisible(downloading);
    _percent->setVisible(downloading);
    setProgress(_progress, _provider.progress());
    _percent->setText(QStringLiteral("Downloading... %1%").arg(percent(_provider.progress())));

    _check->setVisible(status == UpdateStatus::idle);
    _actions.show(_provider);

    // Focus goes to the action a clerk would take next; without one, to "Close".
    QPushButton *next = _close;
    // isVisibleTo asks whether a button would show once the dialog does. isVisible would be false
    // for all four during the constructor's call, when the dialog is not open yet. The last match
    // wins, so a visible retry button comes before the others.
    for (QPushButton *b : { _check, _actions.download, _actions.install, _actions.retry }) {
        if (b->isVisibleTo(this))
            next = b;
    }
    next->setDefault(true);
    // focusWidget also remembers the choice while the dialog is still hidden; the test avoids
    // setting the focus again on each progress signal.
    if (focusWidget() != next)
        next->setFocus();
}
