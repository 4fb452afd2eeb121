#pragma once

#include <QStyledItemDelegate>

/// A list entry of a main text and, under it when there is one, a second
/// text set apart: smaller and in the theme's muted colour. The second text
/// is the item's `SubtitleRole`.
class TwoLineItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TwoLineItemDelegate)

public:
    static constexpr int SubtitleRole = Qt::UserRole + 41;

    explicit TwoLineItemDelegate(QObject *parent = nullptr);
    ~TwoLineItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The font of the second text for a view drawn in `font`.
    static QFont subtitleFont(const QFont &font);
};
