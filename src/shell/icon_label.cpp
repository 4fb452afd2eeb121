/*
 * Puts a glyph's pixmap in a label of fixed square size, which a layout can neither stretch nor
 * squeeze.
 */
#include "icon_label.h"

#include "material_icons.h"

#include <QLabel>

QLabel *iconLabel(char32_t glyph, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(MaterialIcons::pixmap(glyph, color, size));
    label->setFixedSize(size, size);
    return label;
}
