#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;
class ToggleSwitch;

/// The common frame of the settings panels: a scrolling area with a
/// 24-pixel margin, content at most `maxWidth` wide, opened by a header of a
/// gradient tile with the panel's glyph, the title and a muted subtitle.
namespace SettingsPage
{

/// Fills `panel` with the frame; the returned column takes the panel's content.
QVBoxLayout *frame(QWidget *panel, char32_t glyph, const QString &title, const QString &subtitle, int maxWidth = 720);

/// A square tile with the primary gradient holding `glyph` in white.
QWidget *gradientTile(char32_t glyph, int side, QWidget *parent);

/// A heading inside a panel, added to `column`: `title` in bold over a muted
/// `subtitle`, named `name` followed by "Title" and "Subtitle". Returns the
/// subtitle, for a panel whose subtitle wraps.
QLabel *heading(
    const QString &name, const QString &title, const QString &subtitle, QVBoxLayout *column, QWidget *parent);

/// A card added to `column` for a setting that is on or off: `title` over a
/// muted `subtitle`, the switch at the right, called by the title. The
/// object names start with `name`: "push" -> "pushTitle", "pushSubtitle",
/// "pushSwitch".
ToggleSwitch *switchCard(
    const QString &name, const QString &title, const QString &subtitle, QVBoxLayout *column, QWidget *parent);

} // namespace SettingsPage
