#pragma once

#include <QStyledItemDelegate>

class QTableView;

/// Draws the rows of the sticker lists: in the name column the name in bold
/// with a small subtitle under it (and an amber "new" badge for a row whose
/// code is still to be made); in the count column a digits-only field.
class StickerRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StickerRowDelegate)

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        /// A QColor for the subtitle; grey when unset.
        SubtitleColorRole,
        /// True: the amber "new" badge after the subtitle.
        NewBadgeRole,
    };

    StickerRowDelegate(int nameColumn, int countColumn, QObject *parent = nullptr);
    /// Sets `view` up as a sticker list: this delegate, one current cell, no
    /// grid, the name column stretched, the count editable by typing into it.
    static void installOn(QTableView *view, int nameColumn, int countColumn, int countWidth);
    ~StickerRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// The count field commits every keystroke, so views showing totals follow the typing.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

private:
    int _nameColumn;
    int _countColumn;
};
