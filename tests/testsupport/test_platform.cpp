#include "test_platform.h"

#include "api_service.h"
#include "auth_service.h"
#include "built_in_fonts.h"
#include "platform.h"
#include "update_service.h"

#include <QCoreApplication>
#include <QPdfWriter>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <atomic>

Future<std::optional<QString>> MemoryStore::read(const QString &key)
{
    if (failReads)
        return Future<std::optional<QString>>::failed(ApiException(QStringLiteral("store read refused")));
    if (holdReads) {
        heldReads.emplace_back();
        return heldReads.back();
    }
    if (!values.contains(key))
        return Future<std::optional<QString>>::resolved(std::nullopt);
    return Future<std::optional<QString>>::resolved(values.value(key));
}

Future<Done> MemoryStore::write(const QString &key, const QString &value)
{
    if (failWrites)
        return Future<Done>::failed(ApiException(QStringLiteral("store write refused")));
    values.insert(key, value);
    ++saves;
    return Future<Done>::resolved(Done {});
}

Future<Done> MemoryStore::remove(const QString &key)
{
    if (failWrites)
        return Future<Done>::failed(ApiException(QStringLiteral("store write refused")));
    values.remove(key);
    ++saves;
    return Future<Done>::resolved(Done {});
}

Future<Done> MemoryStore::change(const Changes &changes)
{
    if (failWrites)
        return Future<Done>::failed(ApiException(QStringLiteral("store write refused")));
    for (const auto &[key, value] : changes) {
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
    }
    ++saves;
    return Future<Done>::resolved(Done {});
}

Future<Done> MemoryStore::removeAll()
{
    if (failRemoveAll)
        return Future<Done>::failed(ApiException(QStringLiteral("store delete refused")));
    values.clear();
    ++saves;
    return Future<Done>::resolved(Done {});
}

std::optional<QString> RecordingFileDialogs::saveFile(
    QWidget *, const QString &title, const QString &suggestedName, const QString &extension)
{
    asked.append({ title, suggestedName, extension });
    if (answers.empty())
        return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> RecordingFileDialogs::openFile(QWidget *, const QString &title, const QString &filter)
{
    asked.append({ title, QString(), filter });
    if (answers.empty())
        return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

namespace
{

/// A PDF writer that notes whether it was painted on the window's thread.
class ThreadNotingWriter final : public QPdfWriter
{
public:
    ThreadNotingWriter(const QString &path, std::shared_ptr<std::atomic<bool>> onWindowThread)
        : QPdfWriter(path)
        , _onWindowThread(std::move(onWindowThread))
    {
    }

protected:
    QPaintEngine *paintEngine() const override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            *_onWindowThread = true;
        return QPdfWriter::paintEngine();
    }

private:
    std::shared_ptr<std::atomic<bool>> _onWindowThread;
};

} // namespace

RecordingDocumentPrinter::RecordingDocumentPrinter() = default;

std::optional<DocumentPrinter::Job> RecordingDocumentPrinter::open(
    QWidget *, const QString &jobName, const QSizeF &pageMillimetres)
{
    jobNames.append(jobName);
    pages.append(pageMillimetres);
    if (cancelNext) {
        cancelNext = false;
        return std::nullopt;
    }
    // Numbered as opened; listed once drawn and closed, so a test that waits
    // for the file reads it whole.
    const QString path = _dir.filePath(QStringLiteral("job_%1.pdf").arg(++_opened));
    auto onWindowThread = std::make_shared<std::atomic<bool>>(false);
    auto writer = std::make_shared<ThreadNotingWriter>(path, onWindowThread);
    writer->setPageSize(QPageSize(pageMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer->setResolution(300);
    writer->setTitle(jobName);
    // As the desktop's printer does: the faces are registered on the window's thread.
    BuiltInFonts::registerAll();
    const QPointer<QObject> alive(&_alive);
    return Job { std::move(writer), [this, alive, path, onWindowThread] {
                    if (!alive)
                        return;
                    // A document drawn on the window's thread held the window for as long: not
                    // listed, so every test that reads a print back fails on it.
                    if (*onWindowThread) {
                        qWarning().noquote() << "printed on the window's thread:" << path;
                        drawnOnWindowThread.append(path);
                        return;
                    }
                    pdfFiles.append(path);
                } };
}

TestEnvironment::TestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    Platform::setSecureStore(&store);
    Platform::setClock(&clock);
    Platform::setLinkOpener(&links);
    Platform::setFileDialogs(&dialogs);
    Platform::setDocumentPrinter(&printer);
    Platform::setProcessLauncher(&launcher);
    Platform::setAlertSound(&sound);
    ApiService::instance().resetForTesting();
    ApiService::instance().setTimeoutsForTesting(3000, 3000);
    AuthService::instance().resetForTesting();
    // A closed loopback port: an update check that a test did not ask for never leaves the machine.
    UpdateService::instance().resetForTesting();
    UpdateService::instance().setFeedBaseForTesting(QStringLiteral("https://127.0.0.1:1/api/app"));
}

TestEnvironment::~TestEnvironment()
{
    // What the case left under way ends here, against its own services: a
    // request in flight is dropped, and work already queued (an answer's
    // continuations, the store writes they start) runs now rather than in the
    // next case, where it would write into that case's store or find no store.
    ApiService::instance().resetForTesting();
    for (int round = 0; round < 100; ++round)
        QCoreApplication::sendPostedEvents();
    AuthService::instance().resetForTesting();
    Platform::setSecureStore(nullptr);
    Platform::setClock(nullptr);
    Platform::setLinkOpener(nullptr);
    Platform::setFileDialogs(nullptr);
    Platform::setDocumentPrinter(nullptr);
    Platform::setProcessLauncher(nullptr);
    Platform::setAlertSound(nullptr);
    ApiService::instance().resetForTesting();
    UpdateService::instance().resetForTesting();
}
