#pragma once

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

/// The frame the bills and ledger views share: a 560 pixel column whose
/// body is a spinner, an error text or the content, and a Close button.
namespace StatementDialogParts
{

struct Frame {
    QStackedWidget *body = nullptr;
    QLabel *errorText = nullptr;
    /// The content page's layout (index 2 of `body`).
    QVBoxLayout *content = nullptr;
};
Frame build(QDialog *dialog, const QString &objectName, const QString &title);
/// A tinted box for summaries and totals.
QWidget *tintedBox(QWidget *parent);
/// Shows a read's state in the body: the spinner while it runs, its
/// failure's text, or the content once `fill` has filled it.
void showRead(const Frame &frame, bool loading, const QString &error, const std::function<void()> &fill);

} // namespace StatementDialogParts
