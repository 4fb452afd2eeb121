#pragma once

#include "material_glyphs.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

class QToolButton;
class QWidget;

/// Icons drawn from the system's Material Icons font (Debian's
/// fonts-material-design-icons-iconfont). The font is loaded once; a glyph
/// missing from the installed font version draws nothing rather than a box.
namespace MaterialIcons {

/// Path of the built-in font file; empty only when the resource is missing.
QString fontPath();
/// The icon font at `pixelSize`; the default font when the file is missing.
QFont font(int pixelSize);
bool hasGlyph(char32_t codepoint);
/// The glyph's text, for painting with `font`.
QString text(char32_t codepoint);

/// The glyph centred in a square of `pixelSize` logical pixels, drawn at
/// `devicePixelRatio` so it stays sharp on scaled screens.
QPixmap pixmap(char32_t codepoint, const QColor &color, int pixelSize, qreal devicePixelRatio = 0);
QIcon icon(char32_t codepoint, const QColor &color, int pixelSize = 24);
/// An icon for a checkable button: `off` while unchecked, `on` while checked.
QIcon toggleIcon(char32_t codepoint, const QColor &off, const QColor &on, int pixelSize = 24);
/// A flat, unfocusable button showing the glyph at 18 pixels; the tooltip
/// doubles as its accessible name.
QToolButton *iconButton(char32_t codepoint, const QColor &color, const QString &tip, const QString &objectName,
                        QWidget *parent);
/// Paints the glyph centred in `rect`.
void paint(QPainter &painter, const QRectF &rect, char32_t codepoint, const QColor &color, int pixelSize);

} // namespace MaterialIcons
