#pragma once

#include <QString>

/// Texts as they are kept and drawn: without control characters, and
/// without the marks that embed, override or isolate a direction (U+202A to
/// U+202E, U+2066 to U+2069), so a name can never be made to read backwards
/// or to look like another one. Typed names, addresses and notes and the
/// texts the backend sends go through the same cleaner.
namespace CleanText
{

/// One line: tabs and line breaks become spaces, other controls and the
/// direction marks go. "Asha\u202Eiar" -> "Ashaiar", "A\tB" -> "A B".
QString line(const QString &text);
/// As `line`, keeping line breaks ("\r\n" and "\r" become "\n").
QString lines(const QString &text);
/// Whether `line` (or, with `keepBreaks`, `lines`) would change the text.
bool needsCleaning(const QString &text, bool keepBreaks = false);

} // namespace CleanText
