#pragma once

#include <QWidget>

/// The wireframe of one invoice design's page: a white, grey-bordered box
/// 118 pixels high with the design's strips, bands and boxes.
class DesignMiniature final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignMiniature)

public:
    explicit DesignMiniature(int design, QWidget *parent = nullptr);
    ~DesignMiniature() override;

    int design() const { return _design; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _design;
};
