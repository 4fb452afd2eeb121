#pragma once

#include <QStyledItemDelegate>

/// A list entry drawn as a card: a badge at the left, the bold title and
/// muted lines under it, a column at the right (a muted caption, a bold
/// value, a small chip) and a trailing icon (a chevron, the menu's dots).
/// Every part but the title is optional and read from the item's roles;
/// colours are theme role names ("error", "successText"), so a card follows
/// a change of look without being filled again.
///   TitleRole "City Pharma", LinesRole {"98450 12345", "3 bill(s) • Paid ₹0"},
///   SideCaptionRole "Due", SideValueRole "₹500", SideValueToneRole "error"
class CardItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardItemDelegate)

public:
    enum Role {
        TitleRole = Qt::UserRole + 60,
        /// QStringList: the muted lines under the title; empty ones are left out.
        LinesRole,
        /// A letter in the badge, or
        BadgeTextRole,
        /// an icon (a code point) in it.
        BadgeGlyphRole,
        /// The role name of the badge's and the chip's colour; "primary" when unset.
        AccentToneRole,
        SideCaptionRole,
        SideValueRole,
        /// The role name of the value's colour; the text colour when unset.
        SideValueToneRole,
        /// A short word shown upper case in a chip tinted by the accent.
        SideChipRole,
    };
    enum class Badge { none, icon, circle, square };
    /// The width of the trailing icon's part of a card, at its right.
    static constexpr int trailingWidth = 40;

    explicit CardItemDelegate(Badge badge, char32_t trailingGlyph = 0, QObject *parent = nullptr);
    ~CardItemDelegate() override;

    /// The lines the card is high at least, so cards with fewer lines keep one height.
    void setMinimumLines(int lines) { _minimumLines = lines; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Badge _badge;
    char32_t _trailingGlyph;
    int _minimumLines = 1;
};
