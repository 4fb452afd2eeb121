#pragma once

#include <QWidget>

class ToggleSwitch;

/// The "Notifications" page: a placeholder whose switch never turns on.
class NotificationsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationsPanel)

public:
    explicit NotificationsPanel(QWidget *parent = nullptr);
    ~NotificationsPanel() override;

private:
    ToggleSwitch *_push = nullptr;
};
