/*
 * Builds the frame of a list tab and switches its body between states. The constructor lays out
 * the heading card and the body from the Look, and a subclass adds its own widgets through the
 * protected helpers. Refresh and the body's retry both lead to the subclass's reload, while
 * showRead turns the state of a read into the spinner, the error, the cards or the empty text.
 */
#include "card_list_panel.h"

#include "app_theme.h"
#include "load_state_view.h"
#include "material_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

CardListPanel::CardListPanel(const Look &look, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(look.names.panel);
    if (look.maxWidth > 0) {
        auto *outer = new QHBoxLayout(this);
        _column = new QWidget(this);
        _column->setMaximumWidth(look.maxWidth);
        // The column's stretch of 1 outweighs the zeros, so it grows to its maximum first and the
        // rest is shared by both sides: a maximum of 600 in 1000 pixels leaves 200 on each.
        outer->addStretch(0);
        outer->addWidget(_column, 1);
        outer->addStretch(0);
        _layout = new QVBoxLayout(_column);
    } else {
        _column = this;
        _layout = new QVBoxLayout(this);
    }

    auto *card = new QFrame(_column);
    card->setProperty("card", true);
    _header = new QHBoxLayout(card);
    if (look.titleGlyph) {
        auto *icon = new QLabel(card);
        icon->setPixmap(MaterialIcons::pixmap(look.titleGlyph, AppTheme::current().primary, 20));
        _header->addWidget(icon);
    }
    auto *title = new QLabel(look.title, card);
    title->setProperty("heading", "card");
    _detail = new QLabel(card);
    _detail->setObjectName(look.names.detail);
    // Keeps text that looks like markup from being rendered as rich text.
    _detail->setTextFormat(Qt::PlainText);
    _detail->setProperty("tone", "muted");
    if (look.detailBeside) {
        _header->addWidget(title);
        _header->addWidget(_detail);
    } else {
        auto *titles = new QVBoxLayout();
        titles->addWidget(title);
        titles->addWidget(_detail);
        _header->addLayout(titles);
    }
    _header->addStretch(1);
    _refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        QStringLiteral("Refresh"), QStringLiteral("refreshButton"), card);
    // Only connected here, not called: reload is pure virtual, and a subclass is not yet built
    // while this constructor runs.
    connect(_refresh, &QToolButton::clicked, this, &CardListPanel::reload);
    _header->addWidget(_refresh);
    _layout->addWidget(card);

    _body = new LoadStateView(_column);
    _body->setObjectName(look.names.body);
    _body->setErrorObjectName(look.names.error);
    _body->setEmptyText(look.emptyText, look.names.empty);
    connect(_body, &LoadStateView::retryRequested, this, &CardListPanel::reload);
    _list = new QListWidget(_body);
    _list->setObjectName(look.names.list);
    _list->setAccessibleName(look.listAccessibleName);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _body->setContent(_list);
    _layout->addWidget(_body, 1);
}

CardListPanel::~CardListPanel() = default;

void CardListPanel::addHeaderButton(QWidget *button)
{
    // Refresh sits directly in the heading card, so its parent is that card, which then owns the
    // button too.
    button->setParent(_refresh->parentWidget());
    _header->addWidget(button);
}

void CardListPanel::addAboveBody(QWidget *widget)
{
    widget->setParent(_column);
    // Inserting at the body's index pushes the body down, so widgets appear in the order they were
    // added: the first goes in at 1, the body moves to 2, and the next goes in there.
    _layout->insertWidget(_layout->indexOf(_body), widget);
}

QLineEdit *CardListPanel::addSearch(
    const QString &objectName, const QString &accessibleName, const QString &placeholder)
{
    auto *search = new QLineEdit(_column);
    search->setObjectName(objectName);
    search->setAccessibleName(accessibleName);
    search->setPlaceholderText(placeholder);
    search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    addAboveBody(search);
    return search;
}

void CardListPanel::showRead(bool loading, const QString &error, const std::function<void()> &fill)
{
    _refresh->setEnabled(!loading);
    // Tested first, so an error passed while loading is not shown. Neither this case nor a failure
    // touches the list, which keeps its old cards until a read succeeds.
    if (loading) {
        _body->showLoading();
        return;
    }
    if (!error.isEmpty()) {
        _body->showError(error);
        return;
    }
    _list->clear();
    // The count is read right after, so `fill` must add its cards before it returns, and it must
    // not be an empty function, as calling one throws.
    fill();
    if (_list->count() == 0)
        _body->showEmpty();
    else
        _body->showContent();
}
