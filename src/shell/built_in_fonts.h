#pragma once

#include <QString>
#include <QStringList>

/// Every face the application draws with, on screen and in documents, is
/// built into the executable: a desktop without these fonts installed (or
/// with other fonts under the same names) draws the same screens and embeds
/// the same faces in its PDFs.
namespace BuiltInFonts
{

/// Registers every built-in face with the font database. Runs once; later
/// calls return at once, so whatever draws text may call it first.
void registerAll();
/// Only the faces of the screens (interface, icons, emoji): what the first
/// frame needs. Documents register the rest when the first one is made.
void registerScreenFaces();

/// The families the built-in files registered so far.
QStringList families();

/// The name a built-in face is registered under, given its usual family
/// ("DejaVu Sans", "Liberation Mono"): no installed font shares it, so what
/// is drawn is always the built-in file.
QString face(const QString &usualFamily);

/// Text on screen and in printed reports.
QString interfaceFamily();
/// Invoices and the documents' default text ("₹" included).
QString documentFamily();
/// The icon font of the views.
QString iconFamily();
/// The colour face of the one emoji the views show (the greeting's waving hand).
QString emojiFamily();
/// Resource path of the icon font's file.
QString iconFontFile();

/// Registers the faces and makes the interface face the application's font,
/// keeping the platform's size; the emoji face follows it for the characters
/// the interface face lacks.
void useInterfaceFace();

} // namespace BuiltInFonts
