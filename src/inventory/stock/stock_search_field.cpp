/*
 * Sets a line edit, a search button and a hidden spinner in one row, and sends Enter and a button
 * click out as the same searchRequested signal. No search runs here: whoever handles the signal
 * brackets its work with setSearching(true) and setSearching(false).
 */
#include "stock_search_field.h"
#include "app_theme.h"

#include "busy_spinner.h"
#include "material_icons.h"

#include <QHBoxLayout>
#include <QToolButton>

StockSearchField::StockSearchField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _edit = new QLineEdit(this);
    _edit->setObjectName(QStringLiteral("searchField"));
    _edit->setPlaceholderText(placeholder);
    _edit->setAccessibleName(placeholder);
    _edit->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    row->addWidget(_edit, 1);
    _button = MaterialIcons::iconButton(
        MaterialIcons::Glyph::search, AppTheme::current().primary, tr("Search"), QStringLiteral("searchButton"), this);
    row->addWidget(_button);
    _spinner = new BusySpinner(this);
    _spinner->setObjectName(QStringLiteral("searchSpinner"));
    _spinner->setAccessibleName(tr("Searching"));
    _spinner->setDiameter(18, 2);
    _spinner->hide();
    row->addWidget(_spinner);
    connect(_edit, &QLineEdit::returnPressed, this, &StockSearchField::searchRequested);
    connect(_button, &QToolButton::clicked, this, &StockSearchField::searchRequested);
    // Giving focus to the whole widget puts the cursor in the line edit.
    setFocusProxy(_edit);
}

StockSearchField::~StockSearchField() = default;

QString StockSearchField::text() const
{
    return _edit->text();
}

void StockSearchField::setText(const QString &text)
{
    _edit->setText(text);
}

void StockSearchField::setSearching(bool searching)
{
    // Only the button goes away; Enter in the field still emits searchRequested during a search.
    _button->setVisible(!searching);
    _spinner->setVisible(searching);
}

bool StockSearchField::isSearching() const
{
    // isVisible() would also be false while the surrounding dialog is hidden; isHidden() reads the
    // spinner's own state.
    return !_spinner->isHidden();
}
