#pragma once

class DocumentPrinter;
class FileDialogs;
class QUrl;
class QString;

/// Installs the desktop's platform services (keychain store, system clock,
/// native dialogs, printer, link handler, process control, beep). They live
/// until the process ends.
void installDesktopPlatform();

/// The desktop's own file dialogs and print dialog, for a test that runs the
/// real dialogs.
FileDialogs &desktopFileDialogs();
DocumentPrinter &desktopDocumentPrinter();

/// Whether the desktop hands `url` to a handler: only web, telephone,
/// WhatsApp and mail links are opened.
bool desktopCanOpen(const QUrl &url);

/// The save dialog's filter for an extension: "pdf" -> "PDF files (*.pdf)";
/// no extension gives "All files (*)".
QString saveFilterFor(const QString &extension);

/// Where the save dialog opens for `suggestedName`: in `preferredFolder`
/// when it exists, else in the home folder (never the working directory,
/// where a dialog given a missing folder falls back to).
QString saveDialogStart(const QString &preferredFolder, const QString &suggestedName);
