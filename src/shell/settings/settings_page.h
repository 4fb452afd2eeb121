#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

/// The common frame of the settings panels: a scrolling area with a
/// 24-pixel margin, content at most `maxWidth` wide, opened by a header of a
/// gradient tile with the panel's glyph, the title and a grey subtitle.
namespace SettingsPage
{

/// Fills `panel` with the frame; the returned column takes the panel's content.
QVBoxLayout *frame(QWidget *panel, char32_t glyph, const QString &title, const QString &subtitle, int maxWidth = 720);

/// A plain-text label (backend texts are never markup).
QLabel *label(
    const QString &objectName, QWidget *parent, int pointSize = 0, int weight = 0, const QColor &color = QColor());

/// The grey of subtitles and small labels.
QColor grey();

/// A square tile with the primary gradient holding `glyph` in white.
QWidget *gradientTile(char32_t glyph, int side, QWidget *parent);

} // namespace SettingsPage
