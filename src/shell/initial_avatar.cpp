/*
 * Draws the disc first and the letter over it. The painter's pen, brush and font stay changed
 * afterwards, so a caller that needs its own must save them.
 */
#include "initial_avatar.h"

#include "app_theme.h"

#include <QPainter>

namespace InitialAvatar
{

void paint(QPainter &painter, const QRectF &circle, const QString &initial, QFont font)
{
    const QColor primary = AppTheme::current().primary;
    QColor fill = primary;
    fill.setAlphaF(0.14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    font.setBold(true);
    painter.setFont(font);
    // The disc was drawn without a pen; the letter needs one, in the full colour.
    painter.setPen(primary);
    painter.drawText(circle, Qt::AlignCenter, initial);
}

} // namespace InitialAvatar
