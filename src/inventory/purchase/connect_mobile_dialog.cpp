/*
 * Shows the phone link on one of three stacked pages: a spinner, an error, or the code with the
 * scans received. The widgets are built once and then redrawn from the provider's state whenever
 * it signals a change; the buttons ask the provider to act and do not switch pages themselves.
 * When first shown, the dialog opens a link if there is none yet. The provider is not owned: it is
 * held by a guarded pointer, and its destruction closes the dialog.
 */
#include "connect_mobile_dialog.h"
#include "app_context.h"
#include "app_theme.h"

#include "busy_spinner.h"
#include "link_scan_list_model.h"
#include "material_icons.h"
#include "mobile_link_provider.h"
#include "outside_click_closer.h"
#include "qr_code_widget.h"
#include "toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Plain text keeps an error message or a code from being read as markup when it is set later.
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    return label;
}

// Scales the label's own font and not a fixed size, so the text follows the application font: 10
// pt becomes 8.5 pt. Word wrap lets a long translation grow downwards within the fixed page width.
QLabel *smallGrey(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = plainLabel(text, objectName, parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, AppTheme::current().mutedText);
    label->setPalette(p);
    label->setWordWrap(true);
    return label;
}

} // namespace

ConnectMobileDialog::ConnectMobileDialog(MobileLinkProvider &provider, QWidget *parent)
    : QDialog(parent)
    , _provider(&provider)
{
    setObjectName(QStringLiteral("connectMobileDialog"));
    setWindowTitle(tr("Connect Mobile"));
    setWindowIcon(MaterialIcons::icon(MaterialIcons::Glyph::phonelink, palette().color(QPalette::WindowText)));
    setModal(true);

    auto *outer = new QVBoxLayout(this);

    auto *header = new QHBoxLayout();
    auto *headerIcon = new QLabel(this);
    headerIcon->setPixmap(
        MaterialIcons::pixmap(MaterialIcons::Glyph::phonelink, palette().color(QPalette::WindowText), 22));
    headerIcon->setAccessibleName(tr("Phone link"));
    QLabel *title = plainLabel(tr("Connect Mobile"), QStringLiteral("dialogTitle"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    header->addWidget(headerIcon);
    header->addWidget(title, 1);
    outer->addLayout(header);

    // Only the pages scroll; the header and the button row lie outside the area and stay in reach
    // when the window is low.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because `setWidget` below hands it to the scroll area. The three
    // pages likewise pass to the stack in `addWidget`.
    _pages = new QStackedWidget();
    _pages->setObjectName(QStringLiteral("pages"));
    // Pages of 420 px in an area of at least 440 px leave 20 px for a vertical scroll bar. The
    // horizontal bar is off, so a wider page would be cut.
    _pages->setFixedWidth(420);
    scroll->setWidget(_pages);
    scroll->setMinimumWidth(440);
    outer->addWidget(scroll, 1);

    // Page 0: a link is being opened.
    auto *busyPage = new QWidget();
    auto *busyLayout = new QVBoxLayout(busyPage);
    _spinner = new BusySpinner(busyPage);
    _spinner->setObjectName(QStringLiteral("linkSpinner"));
    _spinner->setAccessibleName(tr("Opening the link"));
    busyLayout->addStretch();
    busyLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    busyLayout->addStretch();
    // Page indexes follow the order of the `addWidget` calls, and `_refresh` picks pages by
    // number. A page inserted before another one shifts those numbers.
    _pages->addWidget(busyPage);

    // Page 1: the last create failed.
    auto *errorPage = new QWidget();
    auto *errorLayout = new QVBoxLayout(errorPage);
    auto *errorIcon = new QLabel(errorPage);
    errorIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, AppTheme::current().error, 40));
    errorIcon->setAccessibleName(tr("Error"));
    // Starts empty; `_refresh` fills it with the reason each time it turns to this page.
    _errorText = plainLabel(QString(), QStringLiteral("errorText"), errorPage);
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setWordWrap(true);
    QPalette errorPalette = _errorText->palette();
    errorPalette.setColor(QPalette::WindowText, AppTheme::current().error);
    _errorText->setPalette(errorPalette);
    _retry = new QPushButton(tr("Retry"), errorPage);
    _retry->setObjectName(QStringLiteral("retryButton"));
    errorLayout->addStretch();
    errorLayout->addWidget(errorIcon, 0, Qt::AlignCenter);
    errorLayout->addWidget(_errorText);
    errorLayout->addWidget(_retry, 0, Qt::AlignCenter);
    errorLayout->addStretch();
    _pages->addWidget(errorPage);

    // Page 2: the link with its code.
    auto *linkPage = new QWidget();
    auto *linkLayout = new QVBoxLayout(linkPage);
    _statusPill = plainLabel(QString(), QStringLiteral("statusPill"), linkPage);
    _statusPill->setAlignment(Qt::AlignCenter);
    linkLayout->addWidget(_statusPill, 0, Qt::AlignCenter);

    auto *qrPanel = new QFrame(linkPage);
    qrPanel->setObjectName(QStringLiteral("qrPanel"));
    // The background is white in each theme, so the QR code keeps a light surround; only the
    // border takes a theme colour. The name selector keeps the border off the child widgets.
    AppTheme::setSheet(qrPanel,
        QStringLiteral("#qrPanel { background: white; border: 1px solid @borderStrong; border-radius: 12px; }"));
    auto *qrLayout = new QVBoxLayout(qrPanel);
    qrLayout->setContentsMargins(12, 12, 12, 12);
    _qr = new QrCodeWidget(qrPanel);
    _qr->setObjectName(QStringLiteral("qrCode"));
    _qr->setFixedSize(220, 220);
    qrLayout->addWidget(_qr, 0, Qt::AlignCenter);
    linkLayout->addWidget(qrPanel, 0, Qt::AlignCenter);

    QLabel *hint = smallGrey(tr("Scan from velora_phone \u2192 Connect to PC"), QStringLiteral("scanHint"), linkPage);
    hint->setAlignment(Qt::AlignCenter);
    linkLayout->addWidget(hint);

    _code = plainLabel(QString(), QStringLiteral("linkCode"), linkPage);
    // Lets the code be copied with the mouse or the keyboard, which a label does not allow by
    // default.
    _code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont codeFont = _code->font();
    codeFont.setPointSize(30);
    codeFont.setBold(true);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    _code->setFont(codeFont);
    _code->setAlignment(Qt::AlignCenter);
    linkLayout->addWidget(_code);

    QLabel *note = smallGrey(
        tr("You can close this \u2014 scans keep arriving while linked."), QStringLiteral("closeNote"), linkPage);
    note->setAlignment(Qt::AlignCenter);
    linkLayout->addWidget(note);

    _scansHeading = plainLabel(tr("Received scans"), QStringLiteral("scansHeading"), linkPage);
    QFont headingFont = _scansHeading->font();
    headingFont.setBold(true);
    _scansHeading->setFont(headingFont);
    linkLayout->addWidget(_scansHeading);

    // A view does not own its model, so the dialog is made the parent and frees it.
    _scanModel = new LinkScanListModel(this);
    _scanList = new QTableView(linkPage);
    _scanList->setObjectName(QStringLiteral("scanList"));
    _scanList->setModel(_scanModel);
    _scanList->horizontalHeader()->hide();
    _scanList->verticalHeader()->hide();
    // A hidden header still sizes its columns: the quantity takes what its content needs and the
    // barcode gets the rest of the width.
    _scanList->horizontalHeader()->setSectionResizeMode(LinkScanListModel::BarcodeColumn, QHeaderView::Stretch);
    _scanList->horizontalHeader()->setSectionResizeMode(LinkScanListModel::QtyColumn, QHeaderView::ResizeToContents);
    _scanList->setShowGrid(false);
    _scanList->setWordWrap(false);
    _scanList->setProperty("elideOkColumns", QVariantList { LinkScanListModel::BarcodeColumn });
    _scanList->setSelectionMode(QAbstractItemView::NoSelection);
    _scanList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A long list scrolls within 140 px instead of pushing the page down.
    _scanList->setMaximumHeight(140);
    _scanList->setAccessibleName(tr("Received scans"));
    linkLayout->addWidget(_scanList);
    linkLayout->addStretch();
    _pages->addWidget(linkPage);

    auto *buttons = new QHBoxLayout();
    _disconnectButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::linkOff, AppTheme::current().error, 18), tr("Disconnect"), this);
    _disconnectButton->setObjectName(QStringLiteral("disconnectButton"));
    _disconnectButton->setProperty("variant", QStringLiteral("dangerOutlined"));
    _close = new QPushButton(tr("Close"), this);
    _close->setObjectName(QStringLiteral("closeButton"));
    buttons->addStretch();
    buttons->addWidget(_disconnectButton);
    buttons->addWidget(_close);
    outer->addLayout(buttons);

    // The page does not change on the click itself; it follows when the provider signals `changed`
    // and `_refresh` runs.
    connect(_retry, &QPushButton::clicked, this, [this] {
        if (_provider)
            _provider->create();
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_disconnectButton, &QPushButton::clicked, this, &ConnectMobileDialog::_disconnect);
    connect(&provider, &MobileLinkProvider::changed, this, &ConnectMobileDialog::_refresh);
    // Guarded pointers are already null when `destroyed` is emitted, so the dialog can close here
    // without reaching the provider again.
    connect(&provider, &QObject::destroyed, this, &QDialog::reject);

    // Draws the present state at once: a link opened earlier shows its code without waiting for a
    // signal.
    _refresh();
}

ConnectMobileDialog::~ConnectMobileDialog() = default;

void ConnectMobileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. The flag limits the automatic start to the first time,
    // so showing it again does not open a link unasked.
    if (_startChecked)
        return;
    _startChecked = true;
    // After the first frame, like every view that starts work on opening.
    QTimer::singleShot(0, this, &ConnectMobileDialog::_startIfIdle);
}

namespace
{

// Gives the reason the link cannot be used, which the dialog shows as it is. Without an installed
// context there is no reason to give, and the dialog goes by the provider alone.
std::optional<QString> phoneLinkUnavailable()
{
    const AppContext *context = AppContext::installed();
    return context ? context->phoneLinkUnavailable() : std::nullopt;
}

} // namespace

// Tests everything when it runs and not when it is queued: in between, the provider may be gone or
// a disconnect may have begun.
void ConnectMobileDialog::_startIfIdle()
{
    if (!_provider || _disconnecting || phoneLinkUnavailable())
        return;
    // A failed create reads "error" and not "idle", so it waits for "Retry". `isCreating` is asked
    // as well, so that a request already under way is not doubled.
    if (!_provider->session() && _provider->status() == QLatin1String("idle") && !_provider->isCreating())
        _provider->create();
}

// Redraws from the provider's state alone, so it may run at any time and repeatedly. The order of
// the branches decides what wins: unavailability without a session, then an error, then the
// spinner, then the link page.
void ConnectMobileDialog::_refresh()
{
    if (!_provider)
        return;
    const MobileLinkProvider &p = *_provider;
    const bool hasSession = p.session().has_value();
    const std::optional<QString> unavailable = phoneLinkUnavailable();
    // A retry could not help while the link is unavailable, so the error page then shows the
    // reason without the button.
    _retry->setVisible(!unavailable);
    // A session that already exists outranks unavailability: its page and its scans stay on view.
    if (unavailable && !hasSession) {
        _pages->setCurrentIndex(1);
        _errorText->setText(*unavailable);
    } else if (p.status() == QLatin1String("error")) {
        _pages->setCurrentIndex(1);
        // The fallback text covers an error status that carries no message.
        _errorText->setText(p.error().value_or(tr("Link failed")));
    } else if (!hasSession) {
        // Also covers "idle" without a session, as in the moment between opening the dialog and
        // the queued start.
        _pages->setCurrentIndex(0);
    } else {
        _pages->setCurrentIndex(2);
        const bool active = p.status() == QLatin1String("active");
        // A style sheet set again re-polishes the label; only a flip needs one.
        const QVariant wasLinked = _statusPill->property("linked");
        // The property is unset on the first pass. Without the validity test it would read as
        // false, equal to "not active", and a waiting pill would stay without its colours until
        // the link became active.
        if (!wasLinked.isValid() || wasLinked.toBool() != active) {
            _statusPill->setProperty("linked", active);
            AppTheme::setSheet(_statusPill,
                active ? QStringLiteral(
                    "background: @successTint; color: @successText; border-radius: 10px; padding: 4px 12px;")
                       : QStringLiteral(
                           "background: @warningTint; color: @warningText; border-radius: 10px; padding: 4px 12px;"));
        }
        // The text after the look, so the pill is measured with its padding.
        _statusPill->setText(
            active ? tr("Mobile connected \u2014 scans land here") : tr("Waiting for mobile to scan\u2026"));
        // The label's own hint leaves out the indent its rounded frame takes:
        // the pill is at least its text, that indent and its 12 px sides.
        const QFontMetrics pillMetrics = _statusPill->fontMetrics();
        // The 12 repeats the side padding in the style sheets above and has to change with it.
        // Text 200 px wide with an "x" of 7 px gives 200 + 7 + 24 + 1 = 232 px.
        _statusPill->setMinimumWidth(pillMetrics.size(0, _statusPill->text()).width()
            + pillMetrics.horizontalAdvance(QLatin1Char('x')) + 2 * 12 + 1);
        // The session may be read without a test here, because this branch is reached only when
        // `hasSession` is true.
        _qr->setPayload(p.session()->qrPayload());
        _code->setText(p.session()->code);
        const QList<LinkScan> inbox = p.inbox();
        _scanModel->setScans(inbox);
        // Heading and list are hidden together while nothing has been scanned, so no empty table
        // shows under the code.
        _scansHeading->setVisible(!inbox.isEmpty());
        _scanList->setVisible(!inbox.isEmpty());
    }
    // Follows the session and not the page, so a link that still has a session can be ended from
    // the error page too.
    _disconnectButton->setVisible(hasSession);
    // A change signalled during the disconnect also leads here; testing the flag keeps the button
    // from being enabled again.
    _disconnectButton->setEnabled(!_disconnecting);
}

// The flag is set before the provider is called, so a second click is ignored and `_startIfIdle`
// opens no new link meanwhile. It is not reset, since the dialog closes once the disconnect is
// done.
void ConnectMobileDialog::_disconnect()
{
    if (!_provider || _disconnecting)
        return;
    _disconnecting = true;
    _disconnectButton->setEnabled(false);
    _provider->disconnect().then(this, [this](const Done &) {
        // Shown on the parent where there is one, because a message placed on this dialog would
        // vanish with it on `accept`.
        showInfo(parentWidget() ? parentWidget() : this, tr("Mobile disconnected"));
        accept();
    });
}

// The dialog deletes itself on closing, so the returned pointer is good only until then; a caller
// that keeps it longer needs a QPointer.
ConnectMobileDialog *showConnectMobileDialog(QWidget *parent, MobileLinkProvider &provider)
{
    auto *dialog = new ConnectMobileDialog(provider, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openClosingOnClickOutside(dialog);
    return dialog;
}
