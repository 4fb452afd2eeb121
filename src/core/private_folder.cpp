/*
 * Makes or checks a directory open to its owner alone, and creates files at paths where something
 * may already lie. prepare returns a reason on failure and nullopt on success, while createFile
 * returns null and writes its reason to error.
 */
#include "private_folder.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace PrivateFolder
{

namespace
{
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

bool isLink(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymbolicLink() || info.isJunction() || info.isSymLink();
}

std::optional<QString> prepare(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so the link test is needed
    // to keep such a link out of the creation branch.
    if (!isLink(path) && !info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(info.absolutePath()));
        // mkdir fails rather than follows when something, a link too, took the name meanwhile.
        if (!QDir().mkdir(path, ownerOnly))
            return QStringLiteral("the folder %1 cannot be created").arg(native);
    }
    if (isLink(path))
        return QStringLiteral("the folder %1 is a link, not a folder of this user's").arg(native);
    // A new QFileInfo, because the earlier one may have cached the state from before mkdir.
    const QFileInfo now(path);
    if (!now.isDir())
        return QStringLiteral("%1 is not a folder").arg(native);
#ifdef Q_OS_UNIX
    if (now.ownerId() != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(native);
    // Qt may report the current user's rights under the User flags besides the Owner ones, so both
    // sets are accepted. A folder at 0755 has group and other bits left over and is narrowed to
    // 0700.
    if ((now.permissions() & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        && !QFile::setPermissions(path, ownerOnly))
        return QStringLiteral("the folder %1 cannot be made private").arg(native);
#endif
    return std::nullopt;
}

std::unique_ptr<QFile> createFile(const QString &path, QString *error)
{
    if ((isLink(path) || QFileInfo::exists(path)) && !QFile::remove(path)) {
        *error = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    // NewOnly creates the file or fails; it never opens what a link points to.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("%1 cannot be created (%2)").arg(QDir::toNativeSeparators(path), file->errorString());
        return nullptr;
    }
    return file;
}

} // namespace PrivateFolder
