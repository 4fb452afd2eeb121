#pragma once

#include <QLayout>
#include <QList>

/// Items in a row that wraps onto further lines when the width runs out,
/// `spacing` apart both ways; each line's items are centred vertically.
class WrapRowLayout final : public QLayout
{
public:
    explicit WrapRowLayout(QWidget *parent, int spacing = 10);
    ~WrapRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    int _place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
};
