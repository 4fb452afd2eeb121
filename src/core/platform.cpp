/*
 * Keeps one process-wide pointer per platform service, set by the setters and turned into a
 * reference by the getters. A getter whose pointer is null ends the program through qFatal, so its
 * setter has to run before the first use; the clock alone has a fallback. The pointers are plain,
 * with no locking, and nothing here deletes what they point to.
 */
#include "platform.h"

#include "clock.h"

#include <QtGlobal>

namespace {
SecureStore *g_store = nullptr;
Clock *g_clock = nullptr;
LinkOpener *g_links = nullptr;
FileDialogs *g_dialogs = nullptr;
DocumentPrinter *g_printer = nullptr;
ProcessLauncher *g_launcher = nullptr;
AlertSound *g_sound = nullptr;

template <typename T>
T &require(T *p, const char *what)
{
    if (!p)
        qFatal("platform service not installed: %s", what);
    return *p;
}
} // namespace

namespace Platform {

SecureStore &secureStore() { return require(g_store, "secure store"); }
Clock &clock()
{
    // Built on the first call and kept until the program ends, so setClock(nullptr) brings the
    // system clock back.
    static SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}
LinkOpener &linkOpener() { return require(g_links, "link opener"); }
FileDialogs &fileDialogs() { return require(g_dialogs, "file dialogs"); }
DocumentPrinter &documentPrinter() { return require(g_printer, "document printer"); }
ProcessLauncher &processLauncher() { return require(g_launcher, "process launcher"); }
AlertSound &alertSound() { return require(g_sound, "alert sound"); }

void setSecureStore(SecureStore *store) { g_store = store; }
void setClock(Clock *clock) { g_clock = clock; }
void setLinkOpener(LinkOpener *opener) { g_links = opener; }
void setFileDialogs(FileDialogs *dialogs) { g_dialogs = dialogs; }
void setDocumentPrinter(DocumentPrinter *printer) { g_printer = printer; }
void setProcessLauncher(ProcessLauncher *launcher) { g_launcher = launcher; }
void setAlertSound(AlertSound *sound) { g_sound = sound; }

} // namespace Platform
