#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

/// The round avatar that a drawn row shows for a person or a firm: the
/// initial in the brand colour on a pale disc of it, as the profile cards'
/// avatars look.
namespace InitialAvatar
{

/// Paints `initial` in `font`, made bold, centred on a disc filling `circle`.
void paint(QPainter &painter, const QRectF &circle, const QString &initial, QFont font);

} // namespace InitialAvatar
