/*
 * Shows statement rows in a list whose look comes from a private delegate. `addRow` stores the
 * left text as display text and the amount, kind and glyph under the class's own roles; the
 * delegate reads those roles back to choose height, font, colours and layout. The two sides meet
 * only in these roles, so a new kind or role has to be handled in both. The amount is given its
 * room first and the left text is shortened to what remains.
 */
#include "statement_list.h"

#include "app_theme.h"
#include "clean_text.h"

#include "painted_text.h"

#include "material_icons.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

// Draws a row completely by itself: the base class's `paint` is not called, so the usual selection
// and hover drawing does not appear unless it is added here.
class StatementDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No width of its own: every row is as wide as the list shows, so no
    // long line widens the rows and pushes the amounts past the edge.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto kind = StatementList::Kind(index.data(StatementList::kindRole).toInt());
        const int h = option.fontMetrics.height();
        // A heading gets 10 pixels more than other rows for its rule and the gap under it: with a
        // font height of 16 it is 34 high, the others 24.
        return QSize(1, kind == StatementList::Kind::heading ? h + 18 : h + 8);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        const auto kind = StatementList::Kind(index.data(StatementList::kindRole).toInt());
        // The row across what the list shows, so the amount sits at its visible right edge.
        QRect r = option.rect;
        if (const QRect shown = PaintedText::visibleArea(option.widget); !shown.isEmpty()) {
            // Only the sides are cut to the visible area, the height stays the row's. A row from 0
            // to 799 in a list showing 0 to 399 ends at 399, and at 391 after the inset of 8
            // below.
            r.setLeft(std::max(r.left(), shown.left()));
            r.setRight(std::min(r.right(), shown.right()));
        }
        r.adjust(8, 0, -8, 0);
        // The tint is painted before the text and over the whole row, not the inset part, and only
        // while the list has the focus.
        if (option.state & QStyle::State_Selected && option.state & QStyle::State_HasFocus)
            p->fillRect(option.rect, AppTheme::current().primaryTint);
        QFont font = option.font;
        QColor leftColor = option.palette.text().color();
        if (kind == StatementList::Kind::heading) {
            font.setBold(true);
            // The rule sits 4 pixels below the row's top, and the content moves down 8 so that the
            // text is centred in the space beneath it.
            p->setPen(AppTheme::current().border);
            p->drawLine(r.left(), r.top() + 4, r.right(), r.top() + 4);
            r.adjust(0, 8, 0, 0);
            // Zero stands for no glyph; the text then starts at the left edge instead of 24 pixels
            // in.
            const char32_t glyph = char32_t(index.data(StatementList::glyphRole).toUInt());
            if (glyph) {
                MaterialIcons::paint(
                    *p, QRectF(r.left(), r.center().y() - 9, 18, 18), glyph, AppTheme::current().primary, 18);
                r.adjust(24, 0, 0, 0);
            }
        } else if (kind == StatementList::Kind::note) {
            font.setItalic(true);
            leftColor = AppTheme::current().mutedText;
        } else if (kind == StatementList::Kind::footer) {
            leftColor = AppTheme::current().mutedText;
        }
        const QString right = index.data(StatementList::rightRole).toString();
        QFont bold = option.font;
        bold.setBold(true);
        // The width is measured in bold because the amount is drawn in bold; the regular font
        // could measure too little and let the texts touch. An amount 60 wide reserves 72, leaving
        // 312 of a 384 wide row for the left text.
        const int rightWidth = right.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(right) + 12;
        p->setFont(font);
        p->setPen(leftColor);
        const QRect leftRect = r.adjusted(0, 0, -rightWidth, 0);
        p->drawText(leftRect, Qt::AlignLeft | Qt::AlignVCenter,
            // A long line text gives way to the amount, its whole text in the tooltip.
            PaintedText::elided(option.widget, QFontMetrics(font), index.data(Qt::DisplayRole).toString(),
                leftRect.width(), true));
        if (!right.isEmpty()) {
            // The amount uses the normal text colour even where a note or footer mutes its left
            // text.
            p->setFont(bold);
            p->setPen(option.palette.text().color());
            PaintedText::drawWhole(*p, option.widget, r, Qt::AlignRight | Qt::AlignVCenter, right);
        }
        p->restore();
    }
};

} // namespace

StatementList::StatementList(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new StatementDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are fitted to the visible width, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows follow the list's width when it changes.
    setResizeMode(QListView::Adjust);
    setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
}

StatementList::~StatementList() = default;

// The new item is appended at once and belongs to the list; the returned pointer is for further
// changes, not for the caller to delete.
QListWidgetItem *StatementList::addRow(Kind kind, const QString &rawLeft, const QString &rawRight, char32_t glyph)
{
    // The ledger's lines name medicines and distributors as the backend keeps them.
    const QString left = CleanText::shown(rawLeft);
    const QString right = CleanText::shown(rawRight);
    auto *item = new QListWidgetItem(left, this);
    item->setData(rightRole, right);
    // The kind is stored as an int and cast back by the delegate, which does not check its range.
    item->setData(kindRole, int(kind));
    item->setData(glyphRole, uint(glyph));
    // The amount lives under a custom role that a screen reader would not read, so both parts are
    // joined here: "Paid" and "20.00" give "Paid, 20.00".
    item->setData(Qt::AccessibleTextRole, right.isEmpty() ? left : QString(left + QStringLiteral(", ") + right));
    item->setToolTip(right.isEmpty() ? left : QString(left + QStringLiteral("  ") + right));
    // Leaving out the selectable flag keeps headings, notes and footers from being selected, and
    // so from being tinted.
    if (kind != Kind::line)
        item->setFlags(Qt::ItemIsEnabled);
    return item;
}
