#pragma once

class QUrl;
class QString;

/// Installs the desktop's platform services (keychain store, system clock,
/// native dialogs, printer, link handler, process control, beep). They live
/// until the process ends.
void installDesktopPlatform();

/// Whether the desktop hands `url` to a handler: only web, telephone,
/// WhatsApp and mail links are opened.
bool desktopCanOpen(const QUrl &url);

/// The save dialog's filter for an extension: "pdf" -> "PDF files (*.pdf)";
/// no extension gives "All files (*)".
QString saveFilterFor(const QString &extension);
