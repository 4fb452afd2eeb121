#pragma once

#include <QWidget>

/// The "About" page of the settings: the application, its version and the
/// maker's website, contact page and support number, opened through the
/// platform's link opener when it says it can.
class AboutPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutPanel)

public:
    explicit AboutPanel(QWidget *parent = nullptr);
    ~AboutPanel() override;

    static constexpr const char *versionText = "v1.0.2";
};
