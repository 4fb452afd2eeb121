#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

/// A TrueType or OpenType font file given another family name: the family,
/// typographic family, full and WWS family names of every platform are
/// rewritten with `prefix` in front, so "Noto Sans" becomes "<prefix>Noto
/// Sans" and the full name "Noto Sans Bold" "<prefix>Noto Sans Bold". The
/// PostScript name and the glyphs stay as they are, so a document embeds the
/// face under its usual name.
///
/// Registered under such a name, a built-in face cannot be confused with an
/// installed face of the original name: the font database offers it only to
/// whoever asks for the new name.
namespace FontFamilyRename
{

struct Renamed
{
    /// The whole file with the new name table; empty when `font` is no font
    /// file this reads (then nothing is renamed).
    QByteArray font;
    /// The family the file had (its typographic family when it names one).
    QString originalFamily;
};

Renamed withPrefix(const QByteArray &font, const QString &prefix);

/// What the built-in faces carry in front of their usual family names.
QString builtInPrefix();

/// The same with every family, full and WWS name replaced by what `rename`
/// makes of it ("Liberation Mono" -> "Noto Sans" for a stand-in face).
Renamed withNames(const QByteArray &font, const std::function<QString(const QString &)> &rename);

/// The family a font file names (typographic family first), or empty.
QString familyOf(const QByteArray &font);

} // namespace FontFamilyRename
