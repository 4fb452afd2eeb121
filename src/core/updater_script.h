#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// The batch script that installs a downloaded update once the application
/// has ended. It holds no path: the installer, the application to restart and
/// the process id to wait for arrive as its arguments 1 to 3, so a "%" or "&"
/// in a path is never read as script text. It hands the installer's exit
/// code to the restarted application as "--installer-exit=<code>".
namespace UpdaterScript
{

inline constexpr char fileName[] = "velora_updater.bat";
/// The name the application gives the downloaded installer.
inline constexpr char installerFileName[] = "velora_desk_setup.exe";
inline constexpr char exitArgumentPrefix[] = "--installer-exit=";

/// The script, with CR LF line ends: cmd's label search misreads files with
/// bare line feeds.
QByteArray text();

/// The interpreter's arguments: "/c", the script, then the script's own arguments.
QStringList interpreterArguments(
    const QString &scriptPath, const QString &installerPath, const QString &appPath, qint64 processId);

/// The installer's exit code from the application's command line, when the
/// updater restarted it: {"app.exe", "--installer-exit=5"} -> 5.
std::optional<int> installerExitCode(const QStringList &arguments);

} // namespace UpdaterScript
