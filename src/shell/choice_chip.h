#pragma once

#include <QPushButton>

/// A checkable chip that picks one of a few choices (a filter, a period). A
/// click, Space or a screen reader's default action chooses it; the view
/// marks the chosen one by its checked state.
class ChoiceChip final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceChip)

public:
    explicit ChoiceChip(const QString &text, QWidget *parent = nullptr);
    ~ChoiceChip() override;
};
