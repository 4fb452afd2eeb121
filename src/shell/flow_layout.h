#pragma once

#include <QLayout>
#include <QList>

/// Lays its items left to right and wraps them onto further lines, each
/// item centred on its line's height. With `setTrailing(n)`, the last n
/// items shown are a trailing group (a header's buttons): they keep to the
/// right edge, share a line with the others only when the whole group fits
/// there, and wrap among themselves only when a line of their own is too
/// narrow for them all. `setLastAtEnd(true)` is a group of one. The contents
/// margins frame the lines.
///   items A B | C D trailing, 300 wide, each 100: "A B" then "    C D"
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent, int spacing);
    ~FlowLayout() override;

    void setLastAtEnd(bool atEnd) { _trailing = atEnd ? 1 : 0; }
    void setTrailing(int count) { _trailing = count; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int _arrange(const QRect &rect, bool apply) const;
    static QSize _fitted(QLayoutItem *item, const QRect &rect);

    QList<QLayoutItem *> _items;
    int _gap;
    int _trailing = 0;
};
