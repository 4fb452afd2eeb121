#pragma once

#include "update_view_parts.h"

#include <QWidget>

class BusySpinner;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class UpdateProvider;

/// The "Update" page of the settings: the application's version, a check
/// button and, below a divider, the update's state with its one action.
class UpdatePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdatePanel)

public:
    /// On the window's shared update state.
    explicit UpdatePanel(QWidget *parent = nullptr);
    explicit UpdatePanel(UpdateProvider &provider, QWidget *parent = nullptr);
    ~UpdatePanel() override;

private:
    void _refresh();

    UpdateProvider &_provider;
    QFrame *_chipFrame = nullptr;
    QLabel *_chipIcon = nullptr;
    QLabel *_chip = nullptr;
    QPushButton *_check = nullptr;
    BusySpinner *_checkSpinner = nullptr;
    QWidget *_divider = nullptr;
    QWidget *_statusRow = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_statusIcon = nullptr;
    QLabel *_statusText = nullptr;
    QLabel *_notes = nullptr;
    QLabel *_fileName = nullptr;
    QWidget *_progressRow = nullptr;
    QProgressBar *_progress = nullptr;
    QLabel *_percent = nullptr;
    UpdateViewParts::Actions _actions;
};
