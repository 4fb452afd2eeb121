/*
 * Builds one checkable tab button; placing it, and keeping only one tab of a bar checked, stays
 * with the caller.
 */
#include "section_tab.h"

#include "app_theme.h"
#include "choice_accessible.h"
#include "material_icons.h"

#include <QToolButton>

namespace SectionTab
{

QToolButton *create(
    const QString &text, char32_t glyph, const QString &objectName, Qt::FocusPolicy focus, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setCheckable(true);
    ChoiceAccessible::install();
    const AppTheme::Colors &c = AppTheme::current();
    b->setIcon(MaterialIcons::toggleIcon(glyph, c.mutedText, c.primary, 18));
    b->setIconSize(QSize(18, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(focus);
    // Set before the button is first shown, since Qt does not evaluate a style sheet's property
    // selector again by itself when the property changes.
    b->setProperty("tab", true);
    return b;
}

} // namespace SectionTab
