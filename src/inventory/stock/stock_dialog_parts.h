#pragma once

#include "future.h"

#include <QString>

class BusyButton;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class WriteSender;
struct WriteWording;

/// Small pieces the stock dialogs share.
namespace StockDialogParts
{

/// A plain-text label (backend texts never render as HTML).
QLabel *label(const QString &text, const QString &objectName, QWidget *parent);
/// The small grey hint line at the top of a dialog.
QLabel *hint(const QString &text, QWidget *parent);
/// A field's caption above it.
QLabel *caption(const QString &text, QWidget *parent);
/// Shows `dialog` modally (deleted on close); true when the list behind it
/// should be read again: it was accepted, or a change it sent got no clear
/// answer and may be stored.
Future<bool> openModal(QDialog *dialog);
/// Where a dialog's toasts go once it has closed: the view that opened it.
QWidget *toastTarget(QDialog *dialog);

/// A dialog's Cancel and its one action, at the bottom right.
struct ActionRow {
    QPushButton *cancel = nullptr;
    BusyButton *action = nullptr;
};
/// Adds the row to `outer`; Cancel rejects the dialog. Neither button is a
/// default one: Enter in a field belongs to that field.
ActionRow addActionRow(QDialog *dialog, QBoxLayout *outer, const QString &actionText, const QString &actionName);
/// While a change is sent: neither button can be pressed, the action spins.
void setSending(const ActionRow &row, bool sending);
/// The dialog's one way of sending its change: the row held while it is
/// sent, the dialog held open, the action spinning.
WriteSender *addSender(QDialog *dialog, const ActionRow &row, const WriteWording &wording);

} // namespace StockDialogParts
