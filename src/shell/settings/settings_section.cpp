/*
 * Builds the category list and the detail host once, then lets _select make each change of page. A
 * click on a card goes through tap: Logout opens a question, another category goes to _select,
 * which replaces the detail page, marks the cards and lays the panes out again. The back button
 * calls _select with no category. _selected is the state the rest follows: _markCards reads it for
 * the look of the cards, and _applyLayout combines it with the width to decide which panes are
 * visible.
 */
#include "settings_section.h"

#include "about_panel.h"
#include "app_context.h"
#include "app_theme.h"
#include "appearance_panel.h"
#include "auth_provider.h"
#include "bill_printout_provider.h"
#include "change_password_panel.h"
#include "elided_label.h"
#include "invoice_design_hook.h"
#include "material_icons.h"
#include "notifications_panel.h"
#include "profile_panel.h"
#include "plain_label.h"
#include "settings_page.h"
#include "tap_card.h"
#include "theme_provider.h"
#include "update_panel.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace Glyph = MaterialIcons::Glyph;

namespace
{

QColor quietCardBorder()
{
    return AppTheme::current().border;
}

// The object name follows the displayed title with its spaces taken out: a title "Two Words" gives
// "categoryTwoWords". Changing a title therefore also changes the name its card can be found by.
QString cardName(SettingsCategory category)
{
    QString title = settingsCategoryInfo(category).title;
    title.remove(u' ');
    return QStringLiteral("category") + title;
}

} // namespace

SettingsSection::SettingsSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsSection"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *listScroll = new QScrollArea(this);
    listScroll->setObjectName(QStringLiteral("settingsList"));
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    auto *listPage = new QWidget(listScroll);
    auto *listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(16, 20, 16, 20);
    listColumn->setSpacing(8);
    QLabel *heading = PlainLabel::create(QStringLiteral("settingsHeading"), listPage, 20, QFont::Bold);
    heading->setText(QStringLiteral("Settings"));
    listColumn->addWidget(heading);
    listColumn->addSpacing(6);
    for (const SettingsCategoryInfo &info : settingsCategories()) {
        auto *card = new TapCard(listPage);
        card->setObjectName(cardName(info.category));
        card->setAccessibleName(info.title);
        card->setCheckable(true);
        auto *h = new QHBoxLayout(card);
        h->setContentsMargins(14, 10, 12, 10);
        h->setSpacing(12);
        auto *icon = new QLabel(card);
        // The cards share these child names. _markCards looks up "categoryIcon" and
        // "categoryTitle" inside one card at a time, so the names must match there.
        icon->setObjectName(QStringLiteral("categoryIcon"));
        h->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *title = PlainLabel::create(QStringLiteral("categoryTitle"), card);
        title->setText(info.title);
        texts->addWidget(title);
        QLabel *subtitle = PlainLabel::create(QStringLiteral("categorySubtitle"), card, 9, 0, "mutedText");
        subtitle->setText(info.subtitle);
        texts->addWidget(subtitle);
        h->addLayout(texts, 1);
        auto *chevron = new QLabel(card);
        chevron->setPixmap(
            MaterialIcons::pixmap(Glyph::chevronRight, AppTheme::current().mutedText, 18, devicePixelRatioF()));
        h->addWidget(chevron);
        const SettingsCategory category = info.category;
        connect(card, &TapCard::clicked, this, [this, category] { tap(category); });
        listColumn->addWidget(card);
        _cards.append({ category, card });
    }
    listColumn->addStretch(1);
    listScroll->setWidget(listPage);
    _list = listScroll;
    row->addWidget(_list);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    AppTheme::setSheet(divider, QStringLiteral("color: @neutral:0.3;"));
    _divider = divider;
    row->addWidget(_divider);

    _detailHost = new QWidget(this);
    _detailHost->setObjectName(QStringLiteral("settingsDetail"));
    auto *detailColumn = new QVBoxLayout(_detailHost);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    _backBar = new QWidget(_detailHost);
    _backBar->setObjectName(QStringLiteral("settingsBackBar"));
    auto *back = new QHBoxLayout(_backBar);
    back->setContentsMargins(8, 6, 12, 6);
    QToolButton *backButton = MaterialIcons::iconButton(Glyph::arrowBack, AppTheme::current().onSurface,
        QStringLiteral("Back to settings"), QStringLiteral("settingsBack"), _backBar);
    backButton->setFocusPolicy(Qt::StrongFocus);
    connect(backButton, &QToolButton::clicked, this, [this] { _select(std::nullopt); });
    back->addWidget(backButton);
    auto *backTitle = new ElidedLabel(_backBar);
    backTitle->setObjectName(QStringLiteral("settingsBackTitle"));
    backTitle->setTextFormat(Qt::PlainText);
    QFont f = backTitle->font();
    f.setBold(true);
    backTitle->setFont(f);
    _backTitle = backTitle;
    back->addWidget(_backTitle, 1);
    // The bar is the first item of the detail column; _select adds the current page after it, so
    // the bar stays on top.
    detailColumn->addWidget(_backBar);
    row->addWidget(_detailHost, 1);

    // Has to come last: _select and what it calls use the cards, the list, the divider, the back
    // bar, its title and the detail host's layout, all set up above.
    _select(SettingsCategory::about);
}

SettingsSection::~SettingsSection() = default;

void SettingsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _applyLayout();
    // The flag belongs to this object and is not cleared, so showing the section again lays it out
    // but asks for no second pull.
    if (_pulled)
        return;
    _pulled = true;
    // After the first frame, once per opening: the backend may hold a newer choice.
    QPointer<SettingsSection> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            const InvoiceDesignHook &hook = invoiceDesignHook();
            // When the queued call runs, the section may have been left or the hook may not be
            // set; then nothing is pulled, and _pulled stays true.
            if (self && self->isVisible() && hook.isSet())
                hook.pullFromServer();
        },
        Qt::QueuedConnection);
}

void SettingsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void SettingsSection::tap(SettingsCategory category)
{
    if (category == SettingsCategory::logout) {
        _askLogout();
        // The Logout card is checkable, so a click can leave it looking chosen. Marking the cards
        // from the unchanged _selected puts the earlier mark back, even while the question is
        // still open.
        _markCards();
        return;
    }
    _select(category);
}

// Makes a new page on each call, also for the category already shown, so what the old page held in
// its widgets goes with it. Without a category, or with one _makeDetail has no page for, the
// "Select a category" placeholder becomes the page.
void SettingsSection::_select(std::optional<SettingsCategory> category)
{
    _selected = category;
    if (_detail) {
        // The old page leaves the layout at once but is destroyed only later, from the event loop,
        // so a page whose own code is still running is not deleted beneath it.
        _detailHost->layout()->removeWidget(_detail);
        _detail->deleteLater();
    }
    _detail = category ? _makeDetail(*category) : nullptr;
    if (!_detail) {
        auto *empty = new QWidget(_detailHost);
        empty->setObjectName(QStringLiteral("selectCategory"));
        auto *column = new QVBoxLayout(empty);
        column->addStretch(1);
        auto *icon = new QLabel(empty);
        icon->setPixmap(MaterialIcons::pixmap(Glyph::settings, AppTheme::current().mutedText, 64, devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel *text = PlainLabel::create(QStringLiteral("selectCategoryText"), empty, 0, 0, "mutedText");
        text->setText(QStringLiteral("Select a category"));
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch(1);
        _detail = empty;
    }
    static_cast<QVBoxLayout *>(_detailHost->layout())->addWidget(_detail, 1);
    _detail->show();
    // _backTitle is declared as a QLabel, but the constructor stores an ElidedLabel in it and
    // nothing else assigns it, so the cast holds.
    static_cast<ElidedLabel *>(_backTitle)
        ->setFullText(category ? settingsCategoryInfo(*category).title : QStringLiteral("Settings"));
    _markCards();
    _applyLayout();
}

QWidget *SettingsSection::_makeDetail(SettingsCategory category)
{
    switch (category) {
    case SettingsCategory::about:
        return new AboutPanel(_detailHost);
    case SettingsCategory::appearance:
        return new AppearancePanel(AppContext::instance().provider<ThemeProvider>(),
            AppContext::instance().provider<BillPrintoutProvider>(), _detailHost);
    case SettingsCategory::changePassword:
        return new ChangePasswordPanel(_detailHost);
    case SettingsCategory::notifications:
        return new NotificationsPanel(_detailHost);
    case SettingsCategory::profile:
        return new ProfilePanel(_detailHost);
    case SettingsCategory::update:
        return new UpdatePanel(_detailHost);
    // tap keeps Logout from getting here. It is listed instead of covered by a default, so a
    // compiler that warns about unhandled enumerators can point out a new category.
    case SettingsCategory::logout:
        break;
    }
    return nullptr;
}

// Runs on show, on resize and after each selection. At 720 pixels list and page stand side by
// side; at 719 only one shows: the list when nothing is selected, otherwise the page under its
// back bar.
void SettingsSection::_applyLayout()
{
    _twoPane = width() >= twoPaneWidth;
    if (_twoPane) {
        _list->setFixedWidth(300);
        _list->show();
        _divider->show();
        _backBar->hide();
        _detailHost->show();
        return;
    }
    // Undoes setFixedWidth(300), which sets both the minimum and the maximum; otherwise the list
    // would stay 300 pixels wide when it has the section to itself.
    _list->setMinimumWidth(0);
    _list->setMaximumWidth(QWIDGETSIZE_MAX);
    _divider->hide();
    const bool showList = !_selected;
    _list->setVisible(showList);
    _detailHost->setVisible(!showList);
    _backBar->setVisible(!showList);
}

void SettingsSection::_markCards()
{
    const AppTheme::Colors &c = AppTheme::current();
    for (const auto &[category, card] : std::as_const(_cards)) {
        // An empty optional equals no category, so with nothing selected each card gets the quiet
        // look.
        const bool on = _selected == category;
        QColor tint = c.primary;
        tint.setAlphaF(0.08);
        card->setLook(on ? tint : QColor(), on ? c.primary : quietCardBorder(), on ? 1.5 : 1);
        card->setChecked(on);
        const SettingsCategoryInfo &info = settingsCategoryInfo(category);
        if (auto *icon = card->findChild<QLabel *>(QStringLiteral("categoryIcon")))
            icon->setPixmap(MaterialIcons::pixmap(on ? info.filledGlyph : info.outlinedGlyph,
                on ? c.primary : AppTheme::current().mutedText, 22, devicePixelRatioF()));
        if (auto *title = card->findChild<QLabel *>(QStringLiteral("categoryTitle"))) {
            QFont f = title->font();
            f.setWeight(on ? QFont::DemiBold : QFont::Normal);
            title->setFont(f);
            AppTheme::setTone(title, on ? "primary" : "");
        }
    }
}

void SettingsSection::_askLogout()
{
    // The dialog deletes itself on close, which turns this QPointer null, so the question can be
    // asked again later. While it is open, another tap adds no second dialog.
    if (_logoutDialog)
        return;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("logoutDialog"));
    dialog->setWindowTitle(QStringLiteral("Logout"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    QLabel *title = PlainLabel::create(QStringLiteral("logoutTitle"), dialog, 16, QFont::Bold);
    title->setText(QStringLiteral("Logout"));
    column->addWidget(title);
    QLabel *text = PlainLabel::create(QStringLiteral("logoutText"), dialog);
    text->setText(QStringLiteral("Are you sure you want to logout?"));
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("logoutCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Cancel is the default: Enter never ends a session by accident.
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *confirm = new QPushButton(QStringLiteral("Logout"), dialog);
    confirm->setObjectName(QStringLiteral("logoutConfirm"));
    // In a QDialog a push button is auto-default and becomes the default when it gets focus.
    // Turned off here, so Cancel stays the default even while Logout has the focus.
    confirm->setAutoDefault(false);
    confirm->setProperty("variant", QStringLiteral("danger"));
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QPointer<SettingsSection> self(this);
    // open() returns at once, so the answer arrives through this signal. The session ends only if
    // the section still exists and is visible at that moment.
    connect(dialog, &QDialog::accepted, this, [self] {
        if (self && self->isVisible())
            AppContext::instance().auth().logout();
    });
    _logoutDialog = dialog;
    dialog->open();
    cancel->setFocus();
}
