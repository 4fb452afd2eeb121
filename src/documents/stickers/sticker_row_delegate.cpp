/*
 * Paints and edits the rows of a sticker table: a two-line name cell and a centred count field,
 * with other columns left to the base class. installOn() ties a delegate to a view. From then on
 * the view calls sizeHint() and paint() for layout and drawing, and createEditor() and
 * setEditorData() when a count is edited. The subtitle, its colour and the badge come from the
 * model through the custom roles, so the delegate itself holds just its two column numbers.
 */
#include "sticker_row_delegate.h"
#include "app_theme.h"

#include "painted_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace
{

} // namespace

StickerRowDelegate::StickerRowDelegate(int nameColumn, int countColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , _nameColumn(nameColumn)
    , _countColumn(countColumn)
{
}

// The view must already have a model with both columns, because the header sets modes and widths
// on existing sections.
void StickerRowDelegate::installOn(QTableView *view, int nameColumn, int countColumn, int countWidth)
{
    // setItemDelegate() takes no ownership, so the view is passed as parent and deletes the
    // delegate with itself.
    view->setItemDelegate(new StickerRowDelegate(nameColumn, countColumn, view));
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    view->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    view->setColumnWidth(countColumn, countWidth);
}

StickerRowDelegate::~StickerRowDelegate() = default;

void StickerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != _nameColumn) {
        QStyleOptionViewItem opt(option);
        // This alignment is a default: the base class replaces it when the model supplies its own
        // TextAlignmentRole.
        if (index.column() == _countColumn)
            opt.displayAlignment = Qt::AlignCenter;
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString name = opt.text;
    // With the text emptied, the style draws background, selection and the like but no name; that
    // is drawn by hand below in its own font.
    opt.text.clear();
    QWidget *view = const_cast<QWidget *>(option.widget);
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(2, 3, -2, -3);
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    QFont subFont = option.font;
    subFont.setPointSizeF(option.font.pointSizeF() * 0.85);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics subMetrics(subFont);

    painter->save();
    painter->setFont(nameFont);
    painter->setPen(option.palette.color(QPalette::Text));
    const QRect nameRect(text.left(), text.top(), text.width(), nameMetrics.height());
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter, PaintedText::elided(option.widget, nameMetrics, name, nameRect.width(),
            !index.data(Qt::ToolTipRole).toString().isEmpty()));

    const QString sub = index.data(SubtitleRole).toString();
    const QVariant subColor = index.data(SubtitleColorRole);
    const bool badge = index.data(NewBadgeRole).toBool();
    QFont badgeFont = subFont;
    badgeFont.setBold(true);
    const QFontMetrics badgeMetrics(badgeFont);
    const QString badgeText = QStringLiteral("new");
    const int badgeWidth = badge ? badgeMetrics.horizontalAdvance(badgeText) + 10 : 0;
    painter->setFont(subFont);
    painter->setPen(subColor.isValid() ? subColor.value<QColor>() : AppTheme::current().mutedText);
    // Room for the badge is taken off before eliding. In a 200 px text area with a 30 px badge the
    // subtitle gets 164, so the pill, 6 px after it, ends at 200 at the latest.
    const QRect subRect(text.left(), nameRect.bottom() + 2, text.width() - badgeWidth - 6, subMetrics.height());
    const QString shown = PaintedText::elided(option.widget, subMetrics, sub, subRect.width());
    painter->drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (badge) {
        const QRect pill(
            subRect.left() + subMetrics.horizontalAdvance(shown) + 6, subRect.top(), badgeWidth, subRect.height());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::current().warning.lighter(170));
        painter->drawRoundedRect(pill, 4, 4);
        painter->setFont(badgeFont);
        painter->setPen(AppTheme::current().warning.darker(160));
        painter->drawText(pill, Qt::AlignCenter, badgeText);
    }
    painter->restore();
}

QSize StickerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == _nameColumn) {
        QFont subFont = option.font;
        // The 0.85 factor must match paint(). With line heights of 16 and 14 the hint is at least
        // 40, while paint() uses 3 + 16 + 1 + 14 + 3 = 37 of it.
        subFont.setPointSizeF(option.font.pointSizeF() * 0.85);
        s.setHeight(std::max(s.height(), QFontMetrics(option.font).height() + QFontMetrics(subFont).height() + 10));
    }
    return s;
}

QWidget *StickerRowDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != _countColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("stickerCountEditor"));
    edit->setAlignment(Qt::AlignCenter);
    // The pattern also accepts no digits at all, so a count can be cleared before retyping; the
    // model then receives an empty string.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    edit->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    // Each keystroke reaches the model, so the totals that read it follow the typing, not only Enter.
    auto *self = const_cast<StickerRowDelegate *>(this);
    // textEdited fires for typing but not for setText(), so setEditorData() filling the field does
    // not trigger another commit.
    connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
    return edit;
}

void StickerRowDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The model echoes each committed keystroke back; rewriting the same text would move the cursor to the end.
    if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && edit->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}
