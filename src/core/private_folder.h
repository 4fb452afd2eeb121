#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

/// A folder of the user's own for files that another user or program must
/// not swap (the downloaded installer and the script that runs it).
namespace PrivateFolder
{

/// Creates `path` readable by the user alone (its parents as needed) or
/// checks the one there. A link in its place, a non-folder or, on Unix, a
/// folder of another owner is refused with the reason.
std::optional<QString> prepare(const QString &path);

/// A new, empty file at `path`, opened for writing. Whatever was there goes
/// first; a planted link is removed, never written through. Null with
/// `error` set when the file cannot be made.
std::unique_ptr<QFile> createFile(const QString &path, QString *error);

/// Whether `path` itself is a link (symbolic link or junction), whether or
/// not its target exists.
bool isLink(const QString &path);

} // namespace PrivateFolder
