#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

/// Starting programs without waiting for them, and ending our own process
/// (the updater replaces the running executable).
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    virtual QString executablePath() const = 0;
    virtual void quitApplication() = 0;
    /// The full path of the system's batch interpreter (cmd.exe), or none on
    /// systems that have none.
    virtual std::optional<QString> commandInterpreter() const { return std::nullopt; }
    virtual qint64 processId() const { return QCoreApplication::applicationPid(); }
};
