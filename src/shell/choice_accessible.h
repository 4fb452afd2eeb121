#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

/// What a screen reader sees of a card, a choice chip or a switch (a settings
/// category, a theme or design card, a filter chip): its default action, and
/// "toggle" too, act as a click does. The toolkit's own "toggle" only flips
/// the checked state, which leaves a card marked and nothing chosen.
class ChoiceAccessible final : public QAccessibleWidget
{
public:
    explicit ChoiceAccessible(QAbstractButton *button);

    /// Makes every `TapCard`, `ChoiceChip` and `ToggleSwitch`, and every push
    /// or tool button checkable when first asked for, use this interface. Runs once.
    static void install();

    /// Gives a plain checkable push or tool button this interface now. The
    /// toolkit's own factory, asked before any installed one, claims those
    /// classes by name, so asking later would never reach `install`'s.
    static void adopt(QAbstractButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
