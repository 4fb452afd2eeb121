#pragma once

#include "future.h"

#include <QDialog>

/// A question with "Cancel" and one confirming button; only that button
/// answers yes (Esc, the window's close button and Cancel answer no).
class ConfirmDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDialog)

public:
    ConfirmDialog(
        const QString &title, const QString &text, const QString &confirmLabel, bool danger, QWidget *parent = nullptr);
    ~ConfirmDialog() override;

    /// Opens window-modal and returns at once.
    static Future<bool> ask(
        QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel, bool danger = false);
};
