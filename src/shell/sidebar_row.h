#pragma once

#include "sidebar_item.h"

#include <QAbstractButton>
#include <QVariantAnimation>

/// One drawn sidebar entry: icon, label and, when selected, a dot. The
/// background tint (10 % primary selected, 6 % hovered) changes over 200 ms.
class SidebarRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarRow)

public:
    explicit SidebarRow(const SidebarItem &item, QWidget *parent = nullptr);
    ~SidebarRow() override;

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    /// The tint's opacity the background is moving to (0, 0.06 or 0.10).
    qreal targetTint() const { return _target; }
    /// The tint's opacity drawn now.
    qreal tint() const { return _tint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _animateTint();

    SidebarItem _item;
    bool _selected = false;
    bool _hovered = false;
    qreal _tint = 0;
    qreal _target = 0;
    QVariantAnimation _animation;
};
