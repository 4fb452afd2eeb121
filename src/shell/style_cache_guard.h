#pragma once

#include <QObject>

class QWidget;

/// The style-sheet style keeps what it works out for every widget it is
/// asked about, and forgets a widget when it goes only if it styles it.
/// Some widgets of Qt's own controls it never styles: a drop-down's list
/// frame and the text field inside a date or number field, or inside an
/// editable drop-down. It still files an entry for each of them, the first
/// time it measures one, and keeps that entry for the rest of the run:
/// every view opened with a drop-down in it left a quarter of a kilobyte
/// behind, for as long as the window stayed open.
///
/// A widget tree that is going (`deleteLater`: the sections as the sidebar
/// leaves them, the dialogs that close) first has the style forget those
/// widgets of it. One guard for the whole application, installed at
/// start-up as the wheel guard is.
class StyleCacheGuard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyleCacheGuard)

public:
    /// Installs the guard on the running application once; a program
    /// without widgets gets none.
    static void install();
    static bool isInstalled();

    /// Has the style forget the controls' inner widgets in `tree` (itself
    /// included), which is about to go. Nothing else of the tree changes.
    static void forgetInnerWidgets(QWidget *tree);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StyleCacheGuard(QObject *parent);
};
