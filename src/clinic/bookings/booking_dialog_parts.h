#pragma once

#include <QString>

class BusySpinner;
class QLabel;
class QPushButton;
class QDialog;
class QVBoxLayout;
class QWidget;

/// The frame the booking form and the reschedule dialog are built in, top
/// to bottom in the dialog's own column `outer`: a heading, a body that
/// scrolls when the dialog is short, and a foot with the two buttons.
namespace BookingDialogParts
{

/// The heading: `glyph` in the primary colour, then the returned title,
/// for the dialog to word and style; it takes the rest of the row.
QLabel *addHeading(QVBoxLayout *outer, char32_t glyph);

/// The body, taking the height the heading and the foot leave; the
/// returned widget is the parent of the dialog's fields.
QWidget *addScrollingBody(QVBoxLayout *outer);

/// At the right of the foot, a plain "Cancel" (no default button) that
/// rejects the dialog, and the main action, with a spinner to show in place
/// of its label while it runs.
struct Foot {
    QPushButton *cancel = nullptr;
    QPushButton *action = nullptr;
    BusySpinner *spinner = nullptr;
};
Foot addFoot(QDialog *dialog, QVBoxLayout *outer, const QString &cancelName, const QString &actionText,
    const QString &actionName);

} // namespace BookingDialogParts
