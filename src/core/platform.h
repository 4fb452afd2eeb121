#pragma once

class AlertSound;
class Clock;
class DocumentPrinter;
class FileDialogs;
class LinkOpener;
class ProcessLauncher;
class SecureStore;

/// Where the application finds its platform services. The desktop
/// application installs the real ones at start-up, tests install recording
/// ones. Installed objects are not owned and must outlive their use.
namespace Platform {

SecureStore &secureStore();
Clock &clock();
LinkOpener &linkOpener();
FileDialogs &fileDialogs();
DocumentPrinter &documentPrinter();
ProcessLauncher &processLauncher();
AlertSound &alertSound();

void setSecureStore(SecureStore *store);
void setClock(Clock *clock);
void setLinkOpener(LinkOpener *opener);
void setFileDialogs(FileDialogs *dialogs);
void setDocumentPrinter(DocumentPrinter *printer);
void setProcessLauncher(ProcessLauncher *launcher);
void setAlertSound(AlertSound *sound);

} // namespace Platform
