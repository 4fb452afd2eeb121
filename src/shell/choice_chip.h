#pragma once

#include <QPushButton>

/// A checkable chip that picks one of a few choices (a filter, a period). A
/// click, Space or a screen reader's default action chooses it; the view
/// marks the chosen one by its checked state. Its look is the theme's hook the
/// view sets: `filter` for a round filter chip ("30 days"), `chip` for a
/// choice inside a form (a sale's payment method, a row's unit).
class ChoiceChip final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceChip)

public:
    explicit ChoiceChip(const QString &text, QWidget *parent = nullptr);
    ~ChoiceChip() override;
};
