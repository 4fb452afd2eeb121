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

/// A text as it is drawn (on a screen or on paper), its line breaks kept:
/// for the names the backend sends that are also sent back as keys
/// (distributors, customers, medicines), which are kept as they came and
/// cleaned only where they are drawn. The text itself when it is clean.
QString shown(const QString &text);

/// Only the direction marks and the control characters other than a tab, a
/// line feed or a carriage return go, all else as it was: for a text whose
/// reader lays it out (a spreadsheet's cell, which quotes its breaks).
/// "\u202E=1+1\a" -> "=1+1", "a\tb\r\n" -> "a\tb\r\n".
QString marksRemoved(const QString &text);

} // namespace CleanText
