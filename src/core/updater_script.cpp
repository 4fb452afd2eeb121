/*
 * Builds the batch script and its command line, and reads the exit code back in the restarted
 * application. The script waits for the old process, runs the installer, restarts the application
 * with the result and deletes itself.
 */
#include "updater_script.h"

#include <QDir>

namespace UpdaterScript
{

QByteArray text()
{
    // `find` succeeds while the process is listed, so `if not errorlevel 1` means that it still
    // runs. The exit code is saved right after the installer, before another command can change
    // it.
    static const char *const lines[] = {
        "@echo off",
        "setlocal",
        "set \"INSTALLER=%~1\"",
        "set \"APPEXE=%~2\"",
        "set \"APPPID=%~3\"",
        ":wait",
        "tasklist /FI \"PID eq %APPPID%\" /FI \"IMAGENAME eq %~nx2\" /NH 2>nul | find \" %APPPID% \" >nul",
        "if not errorlevel 1 (",
        "  timeout /t 1 /nobreak >nul",
        "  goto wait",
        ")",
        "\"%INSTALLER%\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART",
        "set \"RESULT=%errorlevel%\"",
        "start \"\" \"%APPEXE%\" --installer-exit=%RESULT%",
        "del \"%~f0\"",
    };
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

QStringList interpreterArguments(
    const QString &scriptPath, const QString &installerPath, const QString &appPath, qint64 processId)
{
    // cmd takes a forward slash as the start of a switch, so paths need backslashes.
    return { QStringLiteral("/c"), QDir::toNativeSeparators(scriptPath), QDir::toNativeSeparators(installerPath),
        QDir::toNativeSeparators(appPath), QString::number(processId) };
}

std::optional<int> installerExitCode(const QStringList &arguments)
{
    const QLatin1String prefix(exitArgumentPrefix);
    for (const QString &argument : arguments) {
        if (!argument.startsWith(prefix))
            continue;
        bool ok = false;
        const int code = argument.mid(prefix.size()).toInt(&ok);
        // An unreadable number, as in "--installer-exit=abc", is passed over and the search goes
        // on.
        if (ok)
            return code;
    }
    return std::nullopt;
}

} // namespace UpdaterScript
