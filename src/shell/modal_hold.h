#pragma once

#include <functional>

class QDialog;
class QWidget;

/// The modal dialogs a view opens, and the views that wait for them.
///
/// A view's content may be rebuilt by an answer that lands while one of its
/// dialogs is open. A dialog parented inside that content would be deleted
/// under its own event loop (a file or print dialog runs one), which takes the
/// process down. So a dialog a view asks for is parented to the view's window
/// and counted as open over the view; what rebuilds the view waits with
/// `whenFree` until the clerk has closed it, and the dialog's caller checks,
/// after it returns, that the view that asked is still there.
namespace ModalHold
{

/// The parent of a dialog that `asker` opens: its window, which outlives
/// whatever an answer replaces inside it.
QWidget *parentFor(QWidget *asker);

/// Counts `dialog` as open over `asker` until it finishes or is deleted.
void mark(QDialog *dialog, QWidget *asker);

/// Runs `dialog` in its own event loop, counted as open over `asker`. True
/// only when it was accepted and both it and `asker` are still there
/// afterwards; the caller then reads its answer and deletes it (a dialog that
/// went meanwhile is already gone, and deleting the pointer again is harmless
/// through a QPointer).
bool run(QDialog *dialog, QWidget *asker);

/// Whether a dialog is open over `view`: one counted for it or for a widget
/// inside it, or a shown dialog parented to either, modal or closing on a click
/// outside (a dialog over such a dialog included).
bool isOpenOver(const QWidget *view);

/// Runs `apply` at once when no dialog is open over `view`, else once the
/// last one has closed. A later call while one waits replaces its `apply`;
/// nothing runs once `view` is gone.
void whenFree(QWidget *view, std::function<void()> apply);

/// For a rebuild of `view`: true when a dialog is open over it, and then
/// `again` runs once the last one has closed (as `whenFree`); the caller leaves
/// `view` as it is meanwhile.
///   if (ModalHold::deferWhileOpen(_panel, [this] { _refreshDetail(); }))
///       return;
bool deferWhileOpen(QWidget *view, std::function<void()> again);

} // namespace ModalHold
