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

    /// Makes every choice (`isChoice`) of the application use this interface:
    /// when its interface is first asked for, and when the button is first
    /// polished (the toolkit claims plain push and tool buttons first, and a
    /// running reader has their interfaces made before they are checkable).
    /// Runs once; the application window installs it, as does every shared
    /// choice widget.
    static void install();

    /// A `TapCard`, `ChoiceChip` or `ToggleSwitch`, or a checkable push or
    /// tool button (a tab pill, a segment, a filter chip).
    static bool isChoice(const QObject *object);
    /// Gives `button` this interface now, in place of any it has.
    static void claim(QAbstractButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
