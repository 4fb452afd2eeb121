/*
 * Builds the avatar and the column of lines into one widget, the first item of a flow layout; the
 * buttons added later follow it there. The avatar and the column start empty, for the view to
 * fill.
 */
#include "identity_header.h"

#include "app_theme.h"
#include "flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

IdentityHeader::IdentityHeader(int avatarSize, int shownButtons, QWidget *parent)
    : QWidget(parent)
{
    _flow = new FlowLayout(this, 12);
    _flow->setTrailing(shownButtons);
    auto *who = new QWidget(this);
    auto *row = new QHBoxLayout(who);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _avatar = new QLabel(who);
    _avatar->setTextFormat(Qt::PlainText);
    _avatar->setFixedSize(avatarSize, avatarSize);
    _avatar->setAlignment(Qt::AlignCenter);
    // Half the side as radius makes the square a circle: a size of 56 gives a radius of 28 and a
    // letter of qRound(22.4) = 22 px.
    AppTheme::setSheet(_avatar,
        QStringLiteral("QLabel { background-color: @primary:0.14; color: @primary; border-radius: %1px;"
                       " font-size: %2px; font-weight: 700; }")
            .arg(avatarSize / 2)
            .arg(qRound(avatarSize * 0.4)));
    row->addWidget(_avatar, 0, Qt::AlignTop);
    _lines = new QVBoxLayout();
    _lines->setSpacing(4);
    row->addLayout(_lines, 1);
    _flow->addWidget(who);
}

IdentityHeader::~IdentityHeader() = default;

void IdentityHeader::addButton(QWidget *button)
{
    // From here on the header owns the button and deletes it with itself.
    button->setParent(this);
    _flow->addWidget(button);
}
