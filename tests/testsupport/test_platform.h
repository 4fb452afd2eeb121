#pragma once

#include "alert_sound.h"
#include "clock.h"
#include "document_printer.h"
#include "file_dialogs.h"
#include "link_opener.h"
#include "process_launcher.h"
#include "secure_store.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

/// An in-memory SecureStore that fails on demand.
class MemoryStore final : public SecureStore
{
public:
    Future<std::optional<QString>> read(const QString &key) override;
    Future<Done> write(const QString &key, const QString &value) override;
    Future<Done> remove(const QString &key) override;
    Future<Done> change(const Changes &changes) override;
    Future<Done> removeAll() override;
    bool answersAtOnce() const override { return atOnce; }

    QHash<QString, QString> values;
    /// Every time the stored values were changed (a write, a removal, a
    /// change of several keys, a removal of all), as a keychain saves them.
    int saves = 0;
    /// Says it answers at once, as the demo's store does (reads held by
    /// `holdReads` then break that word).
    bool atOnce = false;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoveAll = false;
    /// Reads that never answer (a keyring that stays locked): each one's
    /// future is kept here, unsettled, until a test drops it.
    bool holdReads = false;
    std::vector<Future<std::optional<QString>>> heldReads;
};

/// A clock that stands still until told otherwise.
class TestClock final : public Clock
{
public:
    QDateTime now() const override { return current; }
    void advanceSecs(qint64 s) { current = current.addSecs(s); }
    QDateTime current = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0));
};

class RecordingLinkOpener final : public LinkOpener
{
public:
    bool canOpen(const QUrl &url) override
    {
        checked.append(url);
        return canOpenAnswer;
    }
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return openAnswer;
    }
    QList<QUrl> checked;
    QList<QUrl> opened;
    bool canOpenAnswer = true;
    bool openAnswer = true;
};

/// Answers file dialogs with queued answers (none = cancelled) and records what was asked.
class RecordingFileDialogs final : public FileDialogs
{
public:
    struct Ask {
        QString title;
        QString suggestedName;
        QString extensionOrFilter;
    };
    std::optional<QString> saveFile(
        QWidget *, const QString &title, const QString &suggestedName, const QString &extension) override;
    std::optional<QString> openFile(QWidget *, const QString &title, const QString &filter) override;

    void setNextAnswer(std::optional<QString> answer) { answers.push_back(std::move(answer)); }
    std::deque<std::optional<QString>> answers;
    QList<Ask> asked;
};

/// "Prints" by drawing the document into a PDF file of its own, so tests can
/// read back what would have reached the printer.
class RecordingDocumentPrinter final : public DocumentPrinter
{
public:
    RecordingDocumentPrinter();
    QStringList jobNames;
    /// The page each print dialog opened on, in millimetres.
    QList<QSizeF> pages;
    /// Each document drawn, once it is drawn (on a pooled thread, after the dialog).
    QStringList pdfFiles;
    /// Documents that were painted on the window's thread: never listed in `pdfFiles`.
    QStringList drawnOnWindowThread;
    bool cancelNext = false;

protected:
    std::optional<Job> open(QWidget *parent, const QString &jobName, const QSizeF &pageMillimetres) override;

private:
    QTemporaryDir _dir;
    int _opened = 0;
    /// Gone with the printer: a drawing that ends after the test lists nothing.
    QObject _alive;
};

class RecordingProcessLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.append({ program, arguments });
        return startAnswer;
    }
    QString executablePath() const override { return exePath; }
    void quitApplication() override { ++quitCount; }
    std::optional<QString> commandInterpreter() const override { return interpreter; }
    qint64 processId() const override { return pid; }

    QList<std::pair<QString, QStringList>> started;
    bool startAnswer = true;
    QString exePath = QStringLiteral("C:/Program Files/Velora PC/velora_desk.exe");
    std::optional<QString> interpreter = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    qint64 pid = 4242;
    int quitCount = 0;
};

class RecordingAlertSound final : public AlertSound
{
public:
    void play() override { ++played; }
    int played = 0;
};

/// Everything a test needs: test paths, recording platform services and the
/// shared client reset, with short time-outs. It starts no backend: a test
/// that talks to one points the client at its own FakeBackend.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    MemoryStore store;
    TestClock clock;
    RecordingLinkOpener links;
    RecordingFileDialogs dialogs;
    RecordingDocumentPrinter printer;
    RecordingProcessLauncher launcher;
    RecordingAlertSound sound;
};
