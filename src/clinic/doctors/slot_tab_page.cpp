/*
 * Builds one tab of slots: a header with Select and Refresh, a retry bar, and a stack that shows a
 * spinner, an empty message or the SlotBoard. It decides nothing about loading or picking; the
 * owner pushes state in through the show methods and gets clicks back as selectClicked and
 * reloadRequested.
 */
#include "slot_tab_page.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "message_page.h"
#include "retry_bar.h"
#include "slot_board.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Indexes into _stack, used both to insert the pages and to switch between them.
enum Page { LoadingPage, EmptyPage, BoardPage };

} // namespace

SlotTabPage::SlotTabPage(const QString &emptyText, const QString &prefix, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(prefix + QStringLiteral("Tab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    auto *header = new QHBoxLayout();
    // Has no text or icon until showSelection is called, so the owner must call that before the
    // tab is seen.
    _select = new QPushButton(this);
    _select->setObjectName(prefix + QStringLiteral("SelectButton"));
    _select->setProperty("variant", QStringLiteral("text"));
    _select->setAutoDefault(false);
    _refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        tr("Refresh slots"), prefix + QStringLiteral("RefreshButton"), this);
    _refresh->setFocusPolicy(Qt::TabFocus);
    header->addWidget(_select);
    header->addStretch();
    header->addWidget(_refresh);
    layout->addLayout(header);
    _retryBar = new RetryBar(this);
    _retryBar->setObjectName(prefix + QStringLiteral("RetryBar"));
    layout->addWidget(_retryBar);

    _stack = new QStackedWidget(this);
    auto *spinnerBox = new QWidget(_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    auto *spinner = new BusySpinner(spinnerBox);
    spinner->setObjectName(prefix + QStringLiteral("Spinner"));
    spinner->setAccessibleName(tr("Loading slots"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);

    auto *emptyBox = new MessagePage(MaterialIcons::Glyph::eventBusy, 40, QString(), emptyText, _stack);
    emptyBox->hintLabel()->setObjectName(prefix + QStringLiteral("Empty"));

    auto *boardBox = new QWidget(_stack);
    auto *boardLayout = new QVBoxLayout(boardBox);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    _board = new SlotBoard(boardBox);
    _board->setObjectName(prefix + QStringLiteral("Board"));
    boardLayout->addWidget(_board, 1);
    _moreSpinner = new BusySpinner(boardBox);
    _moreSpinner->setObjectName(prefix + QStringLiteral("MoreSpinner"));
    _moreSpinner->setDiameter(18, 2);
    _moreSpinner->hide();
    boardLayout->addWidget(_moreSpinner, 0, Qt::AlignHCenter);

    // Inserted in the order of Page: an index beyond the pages present would just append, and the
    // numbers would no longer match.
    _stack->insertWidget(LoadingPage, spinnerBox);
    _stack->insertWidget(EmptyPage, emptyBox);
    _stack->insertWidget(BoardPage, boardBox);
    layout->addWidget(_stack, 1);

    connect(_select, &QPushButton::clicked, this, &SlotTabPage::selectClicked);
    connect(_refresh, &QToolButton::clicked, this, &SlotTabPage::reloadRequested);
    connect(_retryBar, &RetryBar::retryRequested, this, &SlotTabPage::reloadRequested);
}

SlotTabPage::~SlotTabPage() = default;

// Loading comes first and also takes an old error away. With no slots and an error, the board page
// is shown with the message above it, since a failed load does not prove that there are none.
void SlotTabPage::showLoad(bool loading, bool noSlots, const std::optional<QString> &error)
{
    // A failed load keeps the slots shown under its message; "No slots" only when none were found.
    _stack->setCurrentIndex(loading ? LoadingPage : noSlots && !error ? EmptyPage : BoardPage);
    _select->setEnabled(!loading);
    _retryBar->setMessage(loading ? std::nullopt : error);
}

// The spinner sits in the board page under the chips, so it stays unseen while another page is
// current.
void SlotTabPage::showLoadingMore(bool loadingMore)
{
    _moreSpinner->setVisible(loadingMore);
}

// The button sends the same signal under both texts, so the owner must tell from its own state
// whether a click starts picking or selects all.
void SlotTabPage::showSelection(bool picking, const QList<int> &selectedIds)
{
    _select->setText(picking ? tr("Select all") : tr("Select"));
    _select->setIcon(
        MaterialIcons::icon(picking ? MaterialIcons::Glyph::checkBox : MaterialIcons::Glyph::checkBoxOutlineBlank,
            AppTheme::current().primary, 18));
    _board->setSelection(picking, selectedIds);
}
