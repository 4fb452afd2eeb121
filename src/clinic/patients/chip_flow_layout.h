#pragma once

#include <QLayout>
#include <QList>

/// Lays its items out left to right and wraps to a new line when the width
/// runs out, as a row of chips does.
class ChipFlowLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipFlowLayout)

public:
    explicit ChipFlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~ChipFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int _arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _gap;
};
