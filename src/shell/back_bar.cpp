/*
 * Lays out an icon button and a title in one row, and passes the button's clicks on as
 * backClicked, leaving the going back to whoever connects.
 */
#include "back_bar.h"

#include "app_theme.h"
#include "elided_label.h"
#include "material_icons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace
{

} // namespace

BackBar::BackBar(const QString &backText, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 12, 0);
    _button = MaterialIcons::iconButton(
        MaterialIcons::Glyph::arrowBack, AppTheme::current().iconText, backText, QStringLiteral("backButton"), this);
    // Tab reaches the button, but a mouse click leaves the keyboard focus where it was.
    _button->setFocusPolicy(Qt::TabFocus);
    _title = new ElidedLabel(this);
    QFont f = _title->font();
    f.setPixelSize(16);
    f.setBold(true);
    _title->setFont(f);
    layout->addWidget(_button);
    layout->addWidget(_title, 1);
    connect(_button, &QToolButton::clicked, this, &BackBar::backClicked);
}

BackBar::~BackBar() = default;

void BackBar::setTitle(const QString &title)
{
    _title->setFullText(title);
}
