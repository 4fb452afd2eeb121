#include "choice_accessible.h"

#include "choice_chip.h"
#include "tap_card.h"
#include "toggle_switch.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace
{

QAccessible::Role roleOf(const QAbstractButton *b)
{
    return qobject_cast<const ToggleSwitch *>(b) ? QAccessible::CheckBox : QAccessible::Button;
}

// Asked for the most derived class first: the toolkit's own factory would
// claim these by their base class. Checkable or not is read when asked, as a
// card may be made checkable after its interface exists.
QAccessibleInterface *choiceFactory(const QString &className, QObject *object)
{
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // A checkable push or tool button is a choice too (a tab pill, a
    // segment of a switch): its reader's "toggle" must choose, not only tick.
    const auto *plain = qobject_cast<QAbstractButton *>(object);
    const bool checkablePlain = plain && plain->isCheckable()
        && (qobject_cast<QToolButton *>(object) || qobject_cast<QPushButton *>(object));
    if (!qobject_cast<TapCard *>(object) && !qobject_cast<ChoiceChip *>(object)
        && !qobject_cast<ToggleSwitch *>(object) && !checkablePlain)
        return nullptr;
    return new ChoiceAccessible(static_cast<QAbstractButton *>(object));
}

} // namespace

ChoiceAccessible::ChoiceAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, roleOf(button))
{
}

void ChoiceAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ChoiceAccessible::adopt(QAbstractButton *button)
{
    install();
    QAccessible::registerAccessibleInterface(new ChoiceAccessible(button));
}

QAbstractButton *ChoiceAccessible::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString ChoiceAccessible::text(QAccessible::Text t) const
{
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) {
        s = button()->text();
        s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        s.replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
    return s;
}

QAccessible::State ChoiceAccessible::state() const
{
    QAccessible::State st = QAccessibleWidget::state();
    st.checkable = button()->isCheckable();
    st.checked = button()->isChecked();
    st.pressed = button()->isDown();
    return st;
}

QStringList ChoiceAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) {
        names << pressAction();
        if (button()->isCheckable())
            names << toggleAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void ChoiceAccessible::doAction(const QString &actionName)
{
    if (!widget()->isEnabled())
        return;
    // A reader that asks to toggle means the same as one that presses: choose it.
    if (actionName == pressAction() || actionName == toggleAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}
