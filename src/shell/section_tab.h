#pragma once

#include <QString>

#include <Qt>

class QToolButton;
class QWidget;

namespace SectionTab
{

/// A checkable tab of a section's tab bar (the theme's `tab` look): the glyph
/// muted while off and in the primary colour while on, the text beside it and
/// as its accessible name. `focus` says whether Tab reaches it: a bar switched
/// by shortcuts alone takes `Qt::NoFocus`.
QToolButton *create(
    const QString &text, char32_t glyph, const QString &objectName, Qt::FocusPolicy focus, QWidget *parent);

} // namespace SectionTab
