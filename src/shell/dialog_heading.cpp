/*
 * Builds a fixed 40 x 40 icon beside an eliding title, all in the constructor. One colour role
 * serves both the glyph and the square behind it, so the two match.
 */
#include "dialog_heading.h"

#include "app_theme.h"
#include "elided_label.h"
#include "material_icons.h"

#include <QHBoxLayout>

DialogHeading::DialogHeading(char32_t glyph, const QString &title, QWidget *parent, const QString &tintRole)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("dialogIcon"));
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::role(AppTheme::current(), tintRole), 22));
    // The role's name goes into the sheet text: "info" gives "background: @info:0.1; ...".
    AppTheme::setSheet(icon, QStringLiteral("background: @%1:0.1; border-radius: 10px;").arg(tintRole));
    row->addWidget(icon);
    _title = new ElidedLabel(this);
    _title->setObjectName(QStringLiteral("dialogTitle"));
    _title->setFullText(title);
    QFont bold = _title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    _title->setFont(bold);
    // The stretch gives the title all the width the icon leaves, and the title elides to that
    // width.
    row->addWidget(_title, 1);
}

DialogHeading::~DialogHeading() = default;
