#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

/// The common frame of the settings panels: a scrolling area with a
/// 24-pixel margin, content at most `maxWidth` wide, opened by a header of a
/// gradient tile with the panel's glyph, the title and a muted subtitle.
namespace SettingsPage
{

/// Fills `panel` with the frame; the returned column takes the panel's content.
QVBoxLayout *frame(QWidget *panel, char32_t glyph, const QString &title, const QString &subtitle, int maxWidth = 720);

/// A square tile with the primary gradient holding `glyph` in white.
QWidget *gradientTile(char32_t glyph, int side, QWidget *parent);

} // namespace SettingsPage
