/*
 * Binds the platform's New and Refresh keys to a section's two callbacks, through shortcuts the
 * section owns.
 */
#include "section_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace SectionKeys
{

void install(QWidget *section, std::function<void()> add, std::function<void()> reload)
{
    auto *addKey = new QShortcut(QKeySequence::New, section, section, std::move(add));
    // With the default window context the key would also answer while the focus is outside the
    // section.
    addKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto *reloadKey = new QShortcut(QKeySequence::Refresh, section, section, std::move(reload));
    reloadKey->setContext(Qt::WidgetWithChildrenShortcut);
}

} // namespace SectionKeys
