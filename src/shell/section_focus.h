#pragma once

#include <QString>

class QWidget;

/// Where the keyboard lands in a section: its first working field (the
/// search, the first field of the form, the home's first action), so the
/// clerk types at once and the section's own keys (Ctrl+N, F5, Alt+1 …)
/// answer from the first moment.
namespace SectionFocus
{

/// The section's named landing field when it named one and shows it, else
/// its first Tab stop on screen, else the section itself (which then holds
/// the focus, so its keys still answer).
QWidget *landing(QWidget *section);

/// Gives the focus to `landing(section)`.
void land(QWidget *section);

/// Names the field the section's work starts at, where its first Tab stop is
/// not that field (a filter bar before the search).
void setLanding(QWidget *section, const QString &fieldName);

/// Gives the focus to the field an outcome names (the first field after
/// Clear, the line a new bill starts at): at once when it shows, else as soon
/// as the page that holds it does. Given while a question still holds the
/// keyboard, the field is where the keyboard lands when the question goes.
void landOn(QWidget *field);

} // namespace SectionFocus
