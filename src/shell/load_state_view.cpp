/*
 * Stacks four pages (loading, error, empty and content) and shows the one for the state last set.
 * A view hands over its content once, then calls a show method as each load starts and ends. Both
 * the error page's button and the bar above the content emit the same retryRequested signal, so
 * the view needs one handler for a first load and a reload. Each switch away from loading also
 * sets or clears the bar's message, so an old reload error does not come back with the content.
 */
#include "load_state_view.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "retry_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoadStateView::LoadStateView(QWidget *parent)
    : QStackedWidget(parent)
{
    auto *loadingPage = new QWidget(this);
    auto *lp = new QVBoxLayout(loadingPage);
    _spinner = new BusySpinner(loadingPage);
    _spinner->setAccessibleName(tr("Loading"));
    lp->addStretch(1);
    lp->addWidget(_spinner, 0, Qt::AlignHCenter);
    lp->addStretch(2);
    addWidget(loadingPage);

    _errorPage = new QWidget(this);
    auto *ep = new QVBoxLayout(_errorPage);
    _errorIcon = new QLabel(_errorPage);
    _errorText = new QLabel(_errorPage);
    // Server text: never read as markup.
    _errorText->setTextFormat(Qt::PlainText);
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    _retry = new QPushButton(tr("Retry"), _errorPage);
    _retry->setObjectName(QStringLiteral("retryButton"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter pressed elsewhere
    // could then trigger a retry.
    _retry->setAutoDefault(false);
    connect(_retry, &QPushButton::clicked, this, &LoadStateView::retryRequested);
    ep->addStretch(1);
    ep->addWidget(_errorIcon, 0, Qt::AlignHCenter);
    ep->addWidget(_errorText);
    ep->addWidget(_retry, 0, Qt::AlignHCenter);
    ep->addStretch(2);
    addWidget(_errorPage);

    _emptyPage = new QWidget(this);
    auto *emp = new QVBoxLayout(_emptyPage);
    _emptyText = new QLabel(_emptyPage);
    _emptyText->setTextFormat(Qt::PlainText);
    _emptyText->setWordWrap(true);
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setProperty("card", true);
    _emptyText->setMinimumHeight(60);
    emp->addWidget(_emptyText);
    emp->addStretch(1);
    addWidget(_emptyPage);

    _contentPage = new QWidget(this);
    auto *cp = new QVBoxLayout(_contentPage);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->setSpacing(8);
    _retryBar = new RetryBar(_contentPage);
    connect(_retryBar, &RetryBar::retryRequested, this, &LoadStateView::retryRequested);
    cp->addWidget(_retryBar);
    addWidget(_contentPage);
    _applyLook();
}

LoadStateView::~LoadStateView() = default;

void LoadStateView::setContent(QWidget *content)
{
    // Without this check, passing the same widget again would schedule the content in use for
    // deletion.
    if (_content == content)
        return;
    auto *cp = static_cast<QVBoxLayout *>(_contentPage->layout());
    if (_content) {
        cp->removeWidget(_content);
        // Deleted later, not at once, since the call may come from a handler of the old content
        // itself.
        _content->deleteLater();
    }
    _content = content;
    if (_content) {
        _content->setParent(_contentPage);
        // Stretch 1 gives the content the height that the bar above it leaves.
        cp->addWidget(_content, 1);
    }
}

void LoadStateView::setEmptyText(const QString &text, const QString &objectName)
{
    _emptyText->setText(text);
    // An empty name keeps the one set before, so the text can change alone.
    if (!objectName.isEmpty())
        _emptyText->setObjectName(objectName);
}

void LoadStateView::setEmptyPage(QWidget *page)
{
    // The new page takes the old one's place in the stack, which keeps the loading page at index
    // 0, where showLoading looks for it.
    const int index = indexOf(_emptyPage);
    removeWidget(_emptyPage);
    _emptyPage->deleteLater();
    // The label goes with the built-in page, so setEmptyText is only for views that keep that
    // page.
    _emptyText = nullptr;
    _emptyPage = page;
    insertWidget(index, _emptyPage);
    // Removing the page on show makes the stack turn to another one, so the new page has to be
    // chosen again.
    if (_state == State::empty)
        setCurrentWidget(_emptyPage);
}

void LoadStateView::setErrorObjectName(const QString &objectName)
{
    _errorText->setObjectName(objectName);
}

void LoadStateView::showLoading()
{
    _state = State::loading;
    // The loading page was added first in the constructor and has no member of its own, hence the
    // index.
    setCurrentIndex(0);
}

void LoadStateView::showError(const QString &message)
{
    _state = State::error;
    // The look of the theme of the moment.
    _applyLook();
    _errorText->setText(message);
    _retryBar->setMessage(std::nullopt);
    setCurrentWidget(_errorPage);
}

void LoadStateView::showEmpty()
{
    _state = State::empty;
    _retryBar->setMessage(std::nullopt);
    setCurrentWidget(_emptyPage);
}

void LoadStateView::showContent(const std::optional<QString> &reloadError)
{
    _state = State::content;
    // With an error the content stays on show and the bar carries the message; std::nullopt, after
    // a good load, clears it.
    _retryBar->setMessage(reloadError);
    setCurrentWidget(_contentPage);
}

// Called from the constructor, and again each time an error is shown.
void LoadStateView::_applyLook()
{
    const QColor error = AppTheme::current().error;
    _errorIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, error, 36));
    AppTheme::setTone(_errorText, "danger");
}
