#pragma once

#include "future.h"

#include <QString>

class QDialog;
class QLabel;
class QWidget;

/// Small pieces the stock dialogs share.
namespace StockDialogParts
{

/// A plain-text label (backend texts never render as HTML).
QLabel *label(const QString &text, const QString &objectName, QWidget *parent);
/// The small grey hint line at the top of a dialog.
QLabel *hint(const QString &text, QWidget *parent);
/// A field's caption above it.
QLabel *caption(const QString &text, QWidget *parent);
/// Shows `dialog` modally (deleted on close); true when it was accepted.
Future<bool> openModal(QDialog *dialog);
/// Where a dialog's toasts go once it has closed: the view that opened it.
QWidget *toastTarget(QDialog *dialog);

} // namespace StockDialogParts
