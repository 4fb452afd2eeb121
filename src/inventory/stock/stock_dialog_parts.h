#pragma once

#include "future.h"
#include "stock_batch.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class BusyButton;
class QBoxLayout;
class QDateEdit;
class QDialog;
class QLabel;
class QListWidget;
class QLineEdit;
class QListWidgetItem;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;
class StockSearchField;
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
/// The same column inside a frameless scroll area, for a dialog whose
/// fields may outgrow a short window.
QVBoxLayout *addScrolledColumn(QDialog *dialog, QBoxLayout *outer, int width);
/// The batch search field, added to `layout` (its parent is the column's
/// widget): Enter or its button searches the stock, and only the latest
/// search's answer reaches `found`, while `context` lives; a text under two
/// letters hands on an empty list at once. A search that fails shows its
/// message and Retry under the field ("batchSearchFailure"), and the list
/// keeps what it had.
StockSearchField *addBatchSearch(QVBoxLayout *layout, const QString &placeholder, const QObject *context,
    std::function<void(const QList<StockBatch> &found)> found);
/// The list of the batches found, added to `layout`; hidden until it holds some.
QListWidget *addResultsList(QVBoxLayout *layout, const QString &objectName, int maxHeight);
/// Marks the found batch the dialog works on: tinted with the theme's
/// primary at `alpha`, and true under Qt::UserRole.
void markPicked(QListWidgetItem *item, float alpha);
/// The key a sender knows a write by, from the form's values as sent:
/// a changed value is another write.
QByteArray requestKey(const QStringList &values);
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
/// The action, and Enter in any of `fields`, call `submit` while `context` lives.
void submitOn(const ActionRow &row, const QList<QLineEdit *> &fields, const QObject *context,
    const std::function<void()> &submit);
/// The dialog's one way of sending its change: the row held while it is
/// sent, the dialog held open, the action spinning.
WriteSender *addSender(QDialog *dialog, const ActionRow &row, const WriteWording &wording);
/// The same for a dialog whose action also waits for what is picked (ticked
/// rows): the dialog held open and the action spinning while the change is
/// sent; `refresh` runs each time sending starts or ends, for the dialog to
/// show its buttons (see `setPickReady`).
WriteSender *addPickSender(
    QDialog *dialog, const ActionRow &row, const WriteWording &wording, std::function<void()> refresh);
/// A pick dialog's buttons: none while sending; else Cancel, and the action
/// once what is picked is `ready` to send.
void setPickReady(const ActionRow &row, bool sending, bool ready);
/// A count the backend answers, as the answer a sender reads:
/// {"success": true, `key`: count}.
Future<QJsonObject> countAnswer(const Future<int> &count, const QString &key);

} // namespace StockDialogParts
