#include "choice_accessible.h"

#include "choice_chip.h"
#include "tap_card.h"
#include "toggle_switch.h"

#include <QCoreApplication>
#include <QEvent>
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
    if (!object || className != QLatin1String(object->metaObject()->className()) || !ChoiceAccessible::isChoice(object))
        return nullptr;
    return new ChoiceAccessible(static_cast<QAbstractButton *>(object));
}

} // namespace

ChoiceAccessible::ChoiceAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, roleOf(button))
{
}

namespace
{

/// The toolkit's own factory answers for a plain push or tool button before
/// any installed one, and with a reader running it makes a button's
/// interface as soon as its text is set, before the button is made
/// checkable. So a choice gets its interface when first polished (shown),
/// in place of any the toolkit made.
class ChoicePolishWatch final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *b = qobject_cast<QAbstractButton *>(watched); b && ChoiceAccessible::isChoice(b))
                ChoiceAccessible::claim(b);
        return false;
    }
};

} // namespace

bool ChoiceAccessible::isChoice(const QObject *object)
{
    const auto *b = qobject_cast<const QAbstractButton *>(object);
    if (!b)
        return false;
    if (qobject_cast<const TapCard *>(b) || qobject_cast<const ChoiceChip *>(b) || qobject_cast<const ToggleSwitch *>(b))
        return true;
    // A checkable push or tool button is a choice too (a tab pill, a
    // segment of a switch, a filter chip): its reader's "toggle" must
    // choose, not only tick.
    return b->isCheckable() && (qobject_cast<const QToolButton *>(b) || qobject_cast<const QPushButton *>(b));
}

void ChoiceAccessible::claim(QAbstractButton *button)
{
    QAccessibleInterface *current = QAccessible::queryAccessibleInterface(button);
    if (dynamic_cast<ChoiceAccessible *>(current))
        return;
    if (current)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::registerAccessibleInterface(new ChoiceAccessible(button));
}

void ChoiceAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(new ChoicePolishWatch(app));
        return true;
    }();
    Q_UNUSED(installed);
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
