/*
 * Renders the registered scenes offscreen at one screen size, in the chosen themes, and gathers
 * the faults they report into the exit code. The screen size is fixed once QApplication exists, so
 * a run without --screen only checks its arguments and starts this program again for each size. A
 * run with --screen writes the platform configuration first, then gives every render its own test
 * environment and fake backend. Images are saved unless --check is given.
 */
#include "api_service.h"
#include "dialog_classes.h"
#include "dialog_screen_fit.h"
#include "fake_backend.h"
#include "screenshot_marked_names.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace
{

// Keep the widths distinct: image names carry the width alone, so two sizes of one width would
// overwrite each other's files.
const QStringList kScreens { QStringLiteral("1366x768"), QStringLiteral("1024x768") };

void usage()
{
    QTextStream(stderr)
        << "usage: screenshots [--screen WxH] [--theme light|dark|both] [--marked-names] "
           "(--check | <output folder>) [scene…]\n"
           "Renders every scene (or the named ones) on each screen size, light and dark, and lists "
           "every text painted cut; exits 1 if any is. With --marked-names every name the backend sends "
           "carries direction marks and a control character, and any text still showing one is "
           "listed too.\n";
}

/// Points the offscreen platform at a screen of `size` before the application starts.
bool setOffscreenScreen(const QString &size, QString *configPath)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(size);
    if (!m.hasMatch())
        return false;
    // A platform other than offscreen set in the environment is left in place: no configuration is
    // written, and the requested size then serves only as a label.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("offscreen"))
        return true;
    *configPath = QDir::temp().filePath(
        QStringLiteral("velora_screens_%1_%2.json").arg(size).arg(QCoreApplication::applicationPid()));
    // The process id in the name keeps runs going on at the same time from sharing a file.
    QFile f(*configPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral(R"({"screens":[{"name":"counter","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                .arg(m.captured(1), m.captured(2))
                .toUtf8());
    f.close();
    // Qt reads this variable while QApplication is constructed, so setting it later would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + configPath->toLocal8Bit());
    return true;
}

/// Without a screen given, runs this program once per screen size.
int runEveryScreen(const QStringList &args)
{
    int worst = 0;
    for (const QString &screen : kScreens) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // Passing --screen makes the child render instead of starting children of its own.
        p.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--screen"), screen } + args);
        // There is no time limit. A child that cannot start also lands here, counts as 1, and does
        // not stop the next size from running.
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            QTextStream(stderr) << "screen " << screen << ": the run crashed\n";
            worst = std::max(worst, 1);
            continue;
        }
        // The highest code wins: children ending with 0 and 1 give 1.
        worst = std::max(worst, p.exitCode());
    }
    return worst;
}

} // namespace

/// Renders the registered scenes to <output>/<scene>_<width>_<theme>.png and
/// checks each for texts painted cut.
int main(int argc, char *argv[])
{
    QString screen;
    QString configPath;
    // Read from the raw argv because the size is needed before QApplication exists. If the option
    // is repeated, the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--screen")
            screen = QString::fromLocal8Bit(argv[i + 1]);
    if (!screen.isEmpty() && !setOffscreenScreen(screen, &configPath)) {
        usage();
        return 2;
    }
    QApplication app(argc, argv);
    // The platform plugin has loaded its configuration by now, so the temporary file can go.
    if (!configPath.isEmpty())
        QFile::remove(configPath);
    // Dialogs open as the application opens them.
    installDialogScreenFit();

    QStringList args = QCoreApplication::arguments().mid(1);
    // Everything but --screen and its value is collected here, as runEveryScreen adds a size for
    // each child.
    QStringList passOn;
    QList<ThemeMode> themes { ThemeMode::light, ThemeMode::dark };
    bool checkOnly = false;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--screen") && i + 1 < args.size()) {
            ++i;
        } else if (a == QLatin1String("--theme") && i + 1 < args.size()) {
            const QString t = args[++i];
            passOn << a << t;
            if (t == QLatin1String("light"))
                themes = { ThemeMode::light };
            else if (t == QLatin1String("dark"))
                themes = { ThemeMode::dark };
            else if (t != QLatin1String("both")) {
                usage();
                return 2;
            }
        } else if (a == QLatin1String("--marked-names")) {
            Screenshots::setMarkedNames(true);
            passOn << a;
        } else if (a == QLatin1String("--check")) {
            checkOnly = true;
            passOn << a;
        } else {
            rest << a;
            passOn << a;
        }
    }
    // Checked before any child starts, so a missing folder prints the usage text once and not once
    // per size.
    if (!checkOnly && rest.isEmpty()) {
        usage();
        return 2;
    }
    if (screen.isEmpty())
        return runEveryScreen(passOn);

    QDir out;
    if (!checkOnly) {
        // Without --check the first plain argument is the folder and the others are scene names;
        // with --check all of them are scene names.
        out = QDir(rest.takeFirst());
        if (!out.mkpath(QStringLiteral("."))) {
            QTextStream(stderr) << "cannot create " << out.path() << "\n";
            return 1;
        }
    }
    const QStringList wanted = rest;
    const QString screenName = QString::number(Screenshots::screenSize().width());
    int rendered = 0;
    int failed = 0;
    QStringList faults;
    for (const ScreenshotScene &scene : Screenshots::scenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        for (ThemeMode theme : themes) {
            const QString themeName = theme == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
            Screenshots::setTheme(theme);
            // Cleared before each render, so the flag read afterwards speaks for this scene and
            // theme alone.
            Screenshots::resetGrabbed();
            QImage image;
            {
                // The inner block ends the backend and then the environment before the next
                // render, so no scene sees data left by another.
                TestEnvironment env;
                FakeBackend backend;
                if (Screenshots::markedNames())
                    backend.setBodyFilter(&MarkedNames::markBody);
                ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
                Screenshots::setSceneBackend(&backend);
                image = scene.render();
                // Cleared while the backend is still alive, so no pointer to a destroyed object
                // stays behind.
                Screenshots::setSceneBackend(nullptr);
            }
            AppTheme::apply(ThemeMode::light);
            // No event loop runs here, so objects passed to deleteLater() would pile up from scene
            // to scene unless their deletion is forced.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const bool grabbed = Screenshots::grabbedSinceReset();
            const QString label = QStringLiteral("%1 %2 %3").arg(scene.name, screen, themeName);
            for (const QString &fault : Screenshots::takeFaults())
                faults.append(label + QStringLiteral(" — ") + fault);
            // A scene of a printed page is the same on every screen and in every theme.
            const QString file = grabbed ? QStringLiteral("%1_%2_%3.png").arg(scene.name, screenName, themeName)
                                         : scene.name + QStringLiteral(".png");
            // A null image fails under --check too; saving is tried only when there is a folder to
            // write to.
            if (image.isNull() || (!checkOnly && !image.save(out.filePath(file)))) {
                QTextStream(stderr) << "failed: " << label << "\n";
                ++failed;
            } else {
                ++rendered;
                if (!checkOnly)
                    QTextStream(stdout) << out.filePath(file) << "\n";
            }
            // Nothing was grabbed from a window, so a second theme would only repeat the same page
            // under the same file name.
            if (!grabbed)
                break;
        }
    }
    // Every dialog of the product is walked by keys in some scene, so a new
    // one cannot escape the check.
    const QString sourceDir = qEnvironmentVariable("VELORA_SOURCE_DIR");
    // Only a full check can judge this: with named scenes, the dialogs of the scenes left out
    // would look unwalked.
    if (checkOnly && wanted.isEmpty() && !sourceDir.isEmpty()) {
        QStringList unwalked
            = (dialogClassesIn(sourceDir + QStringLiteral("/src")) - Screenshots::walkedDialogs()).values();
        // A set has no stable order; sorting keeps the report the same between runs.
        unwalked.sort();
        for (const QString &dialog : std::as_const(unwalked))
            faults.append(QStringLiteral("keys: no scene shows %1, so nothing walks it by keys").arg(dialog));
    }
    QTextStream err(stderr);
    for (const QString &f : faults)
        err << "cut: " << f << "\n";
    QTextStream(stdout) << screen << ": " << rendered << " scenes rendered, " << faults.size()
                        << " texts cut or windows too large\n";
    // At least one scene must have rendered, so a misspelled scene name that matches nothing ends
    // with 1 and does not pass.
    return failed == 0 && faults.isEmpty() && rendered > 0 ? 0 : 1;
}
