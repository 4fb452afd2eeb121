#pragma once

#include <QString>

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
/// The failure text of a load: the backend's message or `fallback`.
QString loadError(const QString &message, const QString &fallback);

} // namespace StatementDialogParts
