#pragma once

#include <QString>

class QWidget;

/// Short messages in the bottom right corner of the window that vanish by
/// themselves: success 3 s (green), error 4 s (red), information 2 s (teal).
/// They are drawn above the window and above any modal dialog open over it.
/// `context` is the calling view; the toast goes to its window.
void showSuccess(QWidget *context, const QString &message);
void showError(QWidget *context, const QString &message);
void showInfo(QWidget *context, const QString &message);

/// The success text of a file saved at `path`: "CSV saved: bills.csv". The
/// name alone: the clerk just chose the folder, and a path would wrap.
QString savedToastText(const QString &what, const QString &path);
