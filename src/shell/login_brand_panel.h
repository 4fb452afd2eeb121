#pragma once

#include <QWidget>

/// The left pane of the wide login card: the logo, the name and the four
/// things the application does, on a diagonal teal gradient.
class LoginBrandPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginBrandPanel)

public:
    explicit LoginBrandPanel(QWidget *parent = nullptr);
    ~LoginBrandPanel() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
