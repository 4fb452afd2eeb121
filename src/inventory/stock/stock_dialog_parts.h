#pragma once

#include "future.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class BusyButton;
class QBoxLayout;
class QDateEdit;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class WriteSender;
struct WriteWording;

/// Small pieces the inventory's dialogs share (stock, payments, returns).
namespace StockDialogParts
{

/// A plain-text label (backend texts never render as HTML).
QLabel *label(const QString &text, const QString &objectName, QWidget *parent);
/// The small grey hint line at the top of a dialog.
QLabel *hint(const QString &text, QWidget *parent);
/// A field's caption above it.
QLabel *caption(const QString &text, QWidget *parent);
/// A column `width` pixels wide for the dialog's fields, added to `outer` to
/// take its height; its layout has no margins of its own.
QVBoxLayout *addColumn(QDialog *dialog, QBoxLayout *outer, int width);
/// The dialog's window title as its heading, added to `outer`.
QLabel *addTitle(QDialog *dialog, QBoxLayout *outer);
/// A date picked from a calendar, from 2020 to a year ahead, today at first.
QDateEdit *dateField(const QString &objectName, const QString &accessibleName, QWidget *parent);
/// Shows `dialog` modally (deleted on close); true when the list behind it
/// should be read again: it was accepted, or a change it sent got no clear
/// answer and may be stored.
Future<bool> openModal(QDialog *dialog);
/// Opens `dialog` (deleted on close; a click outside closes it) and returns
/// at once; true when it was accepted.
Future<bool> openClosingOutside(QDialog *dialog);
/// `reload` as a call that does nothing once `owner` is gone (or when it is empty).
std::function<void()> whileAlive(QWidget *owner, std::function<void()> reload);
/// Where a dialog's toasts go once it has closed: the view that opened it.
QWidget *toastTarget(QDialog *dialog);

/// A dialog's Cancel and its one action, at the bottom right.
struct ActionRow {
    QPushButton *cancel = nullptr;
    BusyButton *action = nullptr;
};
/// Adds the row to `outer`; Cancel, a plain text button, rejects the dialog.
/// Neither button is a default one: Enter in a field belongs to that field.
ActionRow addActionRow(QDialog *dialog, QBoxLayout *outer, const QString &actionText, const QString &actionName);
/// While a change is sent: neither button can be pressed, the action spins.
void setSending(const ActionRow &row, bool sending);
/// The dialog's one way of sending its change: the row held while it is
/// sent, the dialog held open, the action spinning.
WriteSender *addSender(QDialog *dialog, const ActionRow &row, const WriteWording &wording);
/// The same for a dialog whose buttons also follow what is picked (ticked
/// rows): the dialog held open and the action spinning while the change is
/// sent, and `sending` told, so the dialog sets the buttons itself.
WriteSender *addPickSender(
    QDialog *dialog, const ActionRow &row, const WriteWording &wording, std::function<void(bool)> sending);
/// A count the backend answers, as the answer a sender reads:
/// {"success": true, `key`: count}.
Future<QJsonObject> countAnswer(const Future<int> &count, const QString &key);

} // namespace StockDialogParts
