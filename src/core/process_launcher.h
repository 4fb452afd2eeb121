#pragma once

#include <QString>
#include <QStringList>

/// Starting programs without waiting for them, and ending our own process
/// (the updater replaces the running executable).
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    virtual QString executablePath() const = 0;
    virtual void quitApplication() = 0;
};
