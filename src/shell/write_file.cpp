/*
 * Writes the content through a QSaveFile and turns a failure at any step into a failed Future.
 */
#include "write_file.h"

#include <QFileInfo>
#include <QSaveFile>

Future<Done> writeFile(const QString &path, const QByteArray &bytes)
{
    // A path that ends in a slash, such as "reports/", has no file name and is refused before
    // anything is opened.
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || name.isEmpty())
        return Future<Done>::failed(ApiException(QStringLiteral("No file name was given")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Future<Done>::failed(
            ApiException(QStringLiteral("Could not write %1: %2").arg(name, file.errorString())));
    if (file.write(bytes) != bytes.size()) {
        // Read first, since cancelWriting sets an error of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return Future<Done>::failed(ApiException(QStringLiteral("Could not write %1: %2").arg(name, reason)));
    }
    if (!file.commit())
        return Future<Done>::failed(
            ApiException(QStringLiteral("Could not write %1: %2").arg(name, file.errorString())));
    return Future<Done>::resolved(Done {});
}
