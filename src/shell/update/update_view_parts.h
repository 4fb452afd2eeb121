#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

/// Pieces that the update dialog and the update panel share.
namespace UpdateViewParts
{

/// The download fraction as a whole percentage, 0 to 100: 0.426 -> 42.
int percent(double progress);

/// A plain-text label (backend and feed texts are never markup).
QLabel *label(
    const QString &objectName, QWidget *parent, const QColor &color = QColor(), int pixelSize = 0, int weight = 0);
/// A push button with a glyph; `outlined` for the secondary look, filled otherwise.
QPushButton *button(const QString &text, char32_t glyph, bool outlined, const QString &objectName, QWidget *parent);
/// A label showing a glyph at `pixelSize`.
QLabel *glyph(char32_t codepoint, const QColor &color, int pixelSize, QWidget *parent);

} // namespace UpdateViewParts
