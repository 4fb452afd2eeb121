#pragma once

#include <QLayout>
#include <QList>

/// Lays its items left to right and wraps them onto further lines, each
/// item centred on its line's height. With `setLastAtEnd`, the last item
/// keeps to the right edge of its line (a toolbar's trailing group, which
/// drops under the others when the row is too narrow for both). The
/// contents margins frame the lines.
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent, int spacing);
    ~FlowLayout() override;

    void setLastAtEnd(bool atEnd) { _lastAtEnd = atEnd; }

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
    bool _lastAtEnd = false;
};
