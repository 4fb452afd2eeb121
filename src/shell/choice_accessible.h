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

    /// Makes every `TapCard`, `ChoiceChip` and `ToggleSwitch` use this interface. Runs once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
