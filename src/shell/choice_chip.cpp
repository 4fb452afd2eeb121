/*
 * Sets up a checkable button that taking focus never makes a dialog's default.
 */
#include "choice_chip.h"

#include "choice_accessible.h"

ChoiceChip::ChoiceChip(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    ChoiceAccessible::install();
    setCheckable(true);
    setAutoDefault(false);
}

ChoiceChip::~ChoiceChip() = default;
