#include "desktop_platform.h"

#include "alert_sound.h"
#include "built_in_fonts.h"
#include "clock.h"
#include "document_printer.h"
#include "file_dialogs.h"
#include "keychain_store.h"
#include "link_opener.h"
#include "modal_hold.h"
#include "platform.h"
#include "process_launcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{

// Each dialog is parented to the asking view's window and counted as open
// over the view (ModalHold): an answer that rebuilds the view while the dialog
// runs its loop cannot delete it, and a view that went meanwhile gets no answer.
class DesktopFileDialogs final : public FileDialogs
{
    /// The file chosen in `made` for `asker`, which it deletes; empty when none was.
    static QString chosenPath(QFileDialog *made, QWidget *asker, bool save)
    {
        const QPointer<QFileDialog> dialog(made);
        dialog->setObjectName(save ? QStringLiteral("saveFileDialog") : QStringLiteral("openFileDialog"));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QString path;
        if (ModalHold::run(dialog, asker))
            path = dialog->selectedFiles().value(0);
        delete dialog.data();
        return path;
    }

public:
    std::optional<QString> saveFile(
        QWidget *parent, const QString &title, const QString &suggestedName, const QString &extension) override
    {
        // Only the bare name is suggested: a path in it must not pick the folder.
        const QString start
            = saveDialogStart(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), suggestedName);
        QString path = chosenPath(
            new QFileDialog(ModalHold::parentFor(parent), title, start, saveFilterFor(extension)), parent, true);
        if (path.isEmpty())
            return std::nullopt;
        if (!extension.isEmpty() && !path.endsWith(u'.' + extension, Qt::CaseInsensitive))
            path += u'.' + extension;
        return path;
    }

    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &filter) override
    {
        const QString path
            = chosenPath(new QFileDialog(ModalHold::parentFor(parent), title, QString(), filter), parent, false);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

class DesktopDocumentPrinter final : public DocumentPrinter
{
protected:
    std::optional<Job> open(QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(pageMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        printer->setDocName(jobName);
        QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), ModalHold::parentFor(parent));
        dialog->setObjectName(QStringLiteral("printDialog"));
        dialog->setWindowTitle(jobName);
        const bool accepted = ModalHold::run(dialog, parent);
        delete dialog.data();
        if (!accepted)
            return std::nullopt;
        // The faces the documents embed are registered here, on the window's thread, before the drawing.
        BuiltInFonts::registerAll();
        return Job { std::move(printer), {} };
    }
};

class DesktopLinkOpener final : public LinkOpener
{
public:
    bool canOpen(const QUrl &url) override { return desktopCanOpen(url); }
    bool open(const QUrl &url) override { return desktopCanOpen(url) && QDesktopServices::openUrl(url); }
};

class DesktopProcessLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
#ifdef Q_OS_WIN
        // cmd strips the first and the last quote of a "/c" line that holds
        // more than two, so the whole line after "/c" goes in one more pair.
        if (QFileInfo(program).fileName().compare(QLatin1String("cmd.exe"), Qt::CaseInsensitive) == 0
            && arguments.value(0) == QLatin1String("/c")) {
            QStringList quoted;
            for (const QString &argument : arguments.mid(1))
                quoted.append(u'"' + argument + u'"');
            QProcess process;
            process.setProgram(program);
            process.setNativeArguments(QStringLiteral("/c \"") + quoted.join(u' ') + u'"');
            return process.startDetached();
        }
#endif
        return QProcess::startDetached(program, arguments);
    }
    QString executablePath() const override
    {
        return QCoreApplication::applicationFilePath();
    }
    void quitApplication() override
    {
        QCoreApplication::quit();
    }
    std::optional<QString> commandInterpreter() const override
    {
#ifdef Q_OS_WIN
        // By its full path: a cmd.exe in the working folder must not be the one started.
        const QString root = qEnvironmentVariable("SystemRoot");
        const QString cmd = QDir(root).filePath(QStringLiteral("System32/cmd.exe"));
        if (!root.isEmpty() && QFileInfo(cmd).isFile())
            return QDir::toNativeSeparators(cmd);
#endif
        return std::nullopt;
    }
};

class DesktopAlertSound final : public AlertSound
{
public:
    void play() override { QApplication::beep(); }
};

} // namespace

QString saveDialogStart(const QString &preferredFolder, const QString &suggestedName)
{
    const QString name = QFileInfo(suggestedName).fileName();
    const QFileInfo folder(preferredFolder);
    const QString start = !preferredFolder.isEmpty() && folder.isDir() ? folder.absoluteFilePath() : QDir::homePath();
    return QDir(start).filePath(name);
}

bool desktopCanOpen(const QUrl &url)
{
    if (!url.isValid())
        return false;
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("tel"),
        QStringLiteral("whatsapp"), QStringLiteral("mailto") };
    return schemes.contains(url.scheme().toLower());
}

QString saveFilterFor(const QString &extension)
{
    const QString ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    if (ext.isEmpty())
        return QStringLiteral("All files (*)");
    return QStringLiteral("%1 files (*.%2)").arg(ext.toUpper(), ext.toLower());
}

FileDialogs &desktopFileDialogs()
{
    static DesktopFileDialogs dialogs;
    return dialogs;
}

DocumentPrinter &desktopDocumentPrinter()
{
    static DesktopDocumentPrinter printer;
    return printer;
}

void installDesktopPlatform()
{
    // The store talks to the keychain through the event loop, so it goes with the application.
    auto *store = new KeychainStore(QStringLiteral("Velora PC"), QStringLiteral("session"), qApp);
    static SystemClock clock;
    static DesktopLinkOpener links;
    static DesktopProcessLauncher launcher;
    static DesktopAlertSound sound;
    Platform::setSecureStore(store);
    Platform::setClock(&clock);
    Platform::setFileDialogs(&desktopFileDialogs());
    Platform::setDocumentPrinter(&desktopDocumentPrinter());
    Platform::setLinkOpener(&links);
    Platform::setProcessLauncher(&launcher);
    Platform::setAlertSound(&sound);
}
