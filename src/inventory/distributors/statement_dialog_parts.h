#pragma once

#include "future.h"
#include "latest_load.h"
#include "load_state_view.h"

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QVBoxLayout;
class QWidget;
class StatementList;

/// The frame the bills and ledger views share: a 560 pixel column whose
/// body is a spinner, the failure with Retry or the content, and a Close button.
namespace StatementDialogParts
{

struct Frame {
    LoadStateView *body = nullptr;
    QLabel *errorText = nullptr;
    /// The layout of the body's content.
    QVBoxLayout *content = nullptr;
};
Frame build(QDialog *dialog, const QString &objectName, const QString &title);
/// A tinted box for summaries and totals.
QWidget *tintedBox(QWidget *parent);
/// Shows a read's state in the body: the spinner while it runs, its
/// failure's text, or the content once `fill` has filled it.
void showRead(const Frame &frame, bool loading, const QString &error, const std::function<void()> &fill);
/// The list of lines under the summary, taking the height left.
StatementList *addList(QDialog *dialog, const Frame &frame, const QString &objectName, const QString &accessibleName);

/// The dialog's one read, its answer kept in `load`: the body follows it,
/// and `fill` fills the content from the answer once it is in; Retry on a
/// failure reads again.
template <typename T>
void startRead(QDialog *dialog, const Frame &frame, LatestLoad<T> &load, const std::function<Future<T>()> &request,
    const QString &fallbackError, std::function<void(const T &)> fill)
{
    auto changed = [frame, &load, fill = std::move(fill)] {
        showRead(frame, load.isLoading(), load.error(), [&load, &fill] { fill(load.value()); });
    };
    QObject::connect(frame.body, &LoadStateView::retryRequested, dialog,
        [dialog, &load, request, fallbackError, changed] { load.start(dialog, request, fallbackError, changed); });
    load.start(dialog, request, fallbackError, changed);
}

} // namespace StatementDialogParts
