#include "section_focus.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace
{

constexpr char kLandingProperty[] = "landingField";

bool isLandingStop(QWidget *w, QWidget *section)
{
    // Qt counts a widget its own ancestor: a section that takes the focus to
    // hold its keys is no field to type in.
    return w != section && section->isAncestorOf(w) && w->isVisibleTo(section) && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !qobject_cast<QScrollBar *>(w);
}

/// The window's Tab order, from its start: the first stop inside `area` is
/// where a clerk's Tab would enter it.
QWidget *firstLandingStop(QWidget *area)
{
    QWidget *window = area->window();
    QWidget *w = window;
    do {
        if (isLandingStop(w, area))
            return w;
        w = w->nextInFocusChain();
    } while (w && w != window);
    return nullptr;
}

} // namespace

namespace SectionFocus
{

QWidget *landing(QWidget *section)
{
    const QString named = section->property(kLandingProperty).toString();
    if (!named.isEmpty()) {
        // A field, or a page whose own first stop is the field.
        auto *field = section->findChild<QWidget *>(named);
        if (field && field->isVisibleTo(section) && field->isEnabled()) {
            if (field->focusProxy() || field->focusPolicy() != Qt::NoFocus)
                return field;
            if (QWidget *stop = firstLandingStop(field))
                return stop;
        }
    }
    if (QWidget *stop = firstLandingStop(section))
        return stop;
    return section;
}

void land(QWidget *section)
{
    QWidget *field = landing(section);
    if (field == section && section->focusPolicy() == Qt::NoFocus)
        section->setFocusPolicy(Qt::ClickFocus);
    field->setFocus(Qt::OtherFocusReason);
}

void landOn(QWidget *field)
{
    if (!field)
        return;
    const QPointer<QWidget> target(field);
    const auto give = [target] {
        if (target && target->isVisible() && target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    };
    if (field->isVisible())
        give();
    else
        QTimer::singleShot(0, field, give);
}

void setLanding(QWidget *section, const QString &fieldName)
{
    section->setProperty(kLandingProperty, fieldName);
}

} // namespace SectionFocus
