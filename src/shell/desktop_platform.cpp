#include "desktop_platform.h"

#include "alert_sound.h"
#include "clock.h"
#include "document_printer.h"
#include "file_dialogs.h"
#include "keychain_store.h"
#include "link_opener.h"
#include "platform.h"
#include "process_launcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

class DesktopFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                                    const QString &extension) override
    {
        // Only the bare name is suggested: a path in it must not pick the folder.
        const QString start =
            saveDialogStart(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), suggestedName);
        QString path = QFileDialog::getSaveFileName(parent, title, start, saveFilterFor(extension));
        if (path.isEmpty())
            return std::nullopt;
        if (!extension.isEmpty() && !path.endsWith(u'.' + extension, Qt::CaseInsensitive))
            path += u'.' + extension;
        return path;
    }

    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &filter) override
    {
        const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

class DesktopDocumentPrinter final : public DocumentPrinter
{
public:
    Outcome print(QWidget *parent, const QString &jobName, const Render &render) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(jobName);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(jobName);
        if (dialog.exec() != QDialog::Accepted)
            return Outcome::Cancelled;
        render(printer);
        return Outcome::Printed;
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
        return QProcess::startDetached(program, arguments);
    }
    QString executablePath() const override { return QCoreApplication::applicationFilePath(); }
    void quitApplication() override { QCoreApplication::quit(); }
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
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("tel"),
                                     QStringLiteral("whatsapp"), QStringLiteral("mailto")};
    return schemes.contains(url.scheme().toLower());
}

QString saveFilterFor(const QString &extension)
{
    const QString ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    if (ext.isEmpty())
        return QStringLiteral("All files (*)");
    return QStringLiteral("%1 files (*.%2)").arg(ext.toUpper(), ext.toLower());
}

void installDesktopPlatform()
{
    // The store talks to the keychain through the event loop, so it goes with the application.
    auto *store = new KeychainStore(QStringLiteral("Velora PC"), QStringLiteral("session"), qApp);
    static SystemClock clock;
    static DesktopFileDialogs dialogs;
    static DesktopDocumentPrinter printer;
    static DesktopLinkOpener links;
    static DesktopProcessLauncher launcher;
    static DesktopAlertSound sound;
    Platform::setSecureStore(store);
    Platform::setClock(&clock);
    Platform::setFileDialogs(&dialogs);
    Platform::setDocumentPrinter(&printer);
    Platform::setLinkOpener(&links);
    Platform::setProcessLauncher(&launcher);
    Platform::setAlertSound(&sound);
}
