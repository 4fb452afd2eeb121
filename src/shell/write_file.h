#pragma once

#include "future.h"

#include <QByteArray>
#include <QString>

/// Writes `bytes` to `path`, creating the file or replacing all of its
/// content. The bytes go to a temporary file beside it that replaces the
/// old file only once complete, so a failed write leaves an existing file
/// as it was. The write happens before the call returns; the Future only
/// carries the outcome (a failure names the file and the reason).
Future<Done> writeFile(const QString &path, const QByteArray &bytes);
