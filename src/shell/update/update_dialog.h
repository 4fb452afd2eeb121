#pragma once

#include "update_view_parts.h"

#include <QDialog>

class BusySpinner;
class QLabel;
class QProgressBar;
class QPushButton;
class UpdateProvider;

/// "Software Update": the versions, the offer's notes and the one action
/// that fits the update's state. Only a view of the shared state: closing it
/// stops neither a check nor a download.
class UpdateDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDialog)

public:
    explicit UpdateDialog(UpdateProvider &provider, QWidget *parent = nullptr);
    ~UpdateDialog() override;

    /// Opens the dialog over `context`'s window without blocking; it deletes itself when closed.
    static UpdateDialog *showFor(QWidget *context, UpdateProvider &provider);

private:
    void _refresh();

    UpdateProvider &_provider;
    QLabel *_latest = nullptr;
    QLabel *_notes = nullptr;
    QLabel *_fileName = nullptr;
    QWidget *_statusRow = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_statusIcon = nullptr;
    QLabel *_statusText = nullptr;
    QProgressBar *_progress = nullptr;
    QLabel *_percent = nullptr;
    QPushButton *_check = nullptr;
    UpdateViewParts::Actions _actions;
    QPushButton *_close = nullptr;
};
