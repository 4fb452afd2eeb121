/*
 * Finds visible texts in a widget tree that do not fit the space they are drawn in, and describes
 * each with the pixels needed and available. It first paints the tree once to collect what custom
 * painters report, then visits the root and its descendants and measures each known widget kind
 * with its own style and font. The painting pass must come first, since cells of views that
 * reported their own texts are skipped later. Findings pass through one place that drops repeats.
 * Widgets and columns may opt out of the check, but only where a tooltip still gives the full
 * text.
 */
#include "cut_text_check.h"

#include "painted_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace CutTextCheck {

namespace {

// The style options that widgets fill for their own painting are protected;
// a using-declaration in a derived class reaches them without a copy of Qt's
// rules here.
struct PushAccess : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckAccess : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioAccess : QRadioButton
{
    using QRadioButton::initStyleOption;
};
struct ComboAccess : QComboBox
{
    using QComboBox::initStyleOption;
};
struct LineEditAccess : QLineEdit
{
    using QLineEdit::initStyleOption;
};
struct HeaderAccess : QHeaderView
{
    using QHeaderView::initStyleOptionForIndex;
};
struct ViewAccess : QAbstractItemView
{
    using QAbstractItemView::initViewItemOption;
};
struct DelegateAccess : QStyledItemDelegate
{
    using QStyledItemDelegate::initStyleOption;
};

// Limits the rows examined in one view, so that a large model does not make the check slow.
constexpr int kMaxRows = 400;

// Names starting with "qt_" are given by Qt to its inner widgets and would not help a reader find
// the place, so they count as no name.
bool internalName(const QString &name)
{
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

// Falls back to the nearest named ancestor plus the class: an unnamed QLabel inside "card" becomes
// "card/QLabel". With no named ancestor the class stands alone.
QString nameOf(const QWidget *w)
{
    if (!internalName(w->objectName()))
        return w->objectName();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!internalName(p->objectName()))
            return p->objectName() + QLatin1Char('/') + cls;
    return cls;
}

// The property alone is not enough: without a tooltip the shortened text could not be read
// anywhere.
bool elideOk(const QWidget *w)
{
    return w->property("elideOk").toBool() && !w->toolTip().isEmpty();
}

/// Width and height of `text` in `font`, one line per line break.
QSize textSize(const QFont &font, const QString &text, bool mnemonic = false)
{
    QString t = text;
    // QFontMetrics breaks lines at a newline, so Qt's line separator is turned into one first.
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // With `mnemonic` set, the ampersand in "&Save" takes no width, as on a button.
    return QFontMetrics(font).size(Qt::TextExpandTabs | (mnemonic ? Qt::TextShowMnemonic : 0), t);
}

// Holds the state of one search: the findings, the keys already reported and the widgets that
// paint their own texts.
class Finder
{
public:
    explicit Finder(QWidget *root) : _root(root) { }

    // The root is visited separately because findChildren returns only its descendants.
    void run()
    {
        collectPainted();
        const QList<QWidget *> all = _root->findChildren<QWidget *>();
        visit(_root);
        for (QWidget *w : all)
            visit(w);
    }

    QList<Cut> cuts;

private:
    void add(const QWidget *w, const QString &part, const QString &text, int needed, int available)
    {
        // Widgets that share a name, part and text are reported once, with the sizes of the first.
        // The null characters keep the three pieces from running together into a false match.
        const QString key = nameOf(w) + QChar(0) + part + QChar(0) + text;
        if (_seen.contains(key))
            return;
        _seen.insert(key);
        cuts.append(Cut { nameOf(w), part, text, needed, available });
    }

    void collectPainted()
    {
        QList<PaintedText::Painted> painted;
        PaintedText::setListener([&painted](const PaintedText::Painted &c) { painted.append(c); });
        // Painting the tree is what makes custom painters report their texts.
        (void)_root->grab();
        // The listener refers to a local list, so it must be removed before this method returns.
        PaintedText::setListener({});
        for (const PaintedText::Painted &c : painted) {
            // The listener may also hear widgets outside the searched tree; those are left out.
            if (!c.widget || !(c.widget == _root || _root->isAncestorOf(c.widget)))
                continue;
            // Recorded before the fit is tested, so a painter whose texts all fit still counts as
            // one that reports for itself.
            _painters.insert(c.widget);
            if (c.elideOk || c.needed <= c.available || !c.widget->isVisible())
                continue;
            add(c.widget, QStringLiteral("painted"), c.text, c.needed, c.available);
        }
    }

    // Picks the check by widget type. Opting out covers only this widget, because its children are
    // visited on their own.
    void visit(QWidget *w)
    {
        if (!w->isVisible() || elideOk(w))
            return;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label);
        else if (auto *push = qobject_cast<QPushButton *>(w))
            checkPushButton(push);
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            checkToggle(check, QStyle::SE_CheckBoxContents);
        else if (auto *radio = qobject_cast<QRadioButton *>(w))
            checkToggle(radio, QStyle::SE_RadioButtonContents);
        else if (auto *tool = qobject_cast<QToolButton *>(w))
            checkToolButton(tool);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkLineEdit(edit);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            checkHeader(header);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            checkTabs(tabs);
        // A header is an item view too, but its sections were measured above, so it is kept out of
        // the cell check.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !qobject_cast<QHeaderView *>(w))
            checkCells(view);
        if (auto *area = qobject_cast<QScrollArea *>(w))
            checkScrollArea(area);
    }

    /// A scroll area that cannot scroll one way cuts what is larger than it
    /// that way (a scroll bar laid over a row of pills as tall as the row).
    void checkScrollArea(QScrollArea *area)
    {
        QWidget *content = area->widget();
        if (!content || !content->isVisible())
            return;
        const QSize room = area->viewport()->size();
        // Only a direction whose scroll bar is always off can cut, with one pixel of tolerance:
        // content 40 high in a 30 high viewport is reported, 31 is not.
        const bool cutDown = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && content->height() > room.height() + 1;
        const bool cutAcross
            = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && content->width() > room.width() + 1;
        if (!cutDown && !cutAcross)
            return;
        // The text only helps to recognise the area: the content's own label, else the first
        // visible label with text, else the first such button.
        QString text;
        if (auto *l = qobject_cast<QLabel *>(content))
            text = l->text();
        for (QLabel *l : content->findChildren<QLabel *>())
            if (text.isEmpty() && l->isVisible())
                text = l->text();
        for (QAbstractButton *b : content->findChildren<QAbstractButton *>())
            if (text.isEmpty() && b->isVisible())
                text = b->text();
        // When both directions are cut, only the height is reported.
        add(area, QStringLiteral("scroll area"), text, cutDown ? content->height() : content->width(),
            cutDown ? room.height() : room.width());
    }

    /// A widget that shows `text` and that a container cuts off (outside what
    /// a scroll area can scroll to) is cut however wide it is itself.
    void checkClipped(QWidget *w, const QString &text)
    {
        // Starts as the whole widget, in its own coordinates, and shrinks with each ancestor. A
        // widget 100 wide at x = 250 in a parent 300 wide keeps 50 pixels, so it is reported as
        // needing 100 and having 50.
        QRect visible = w->rect();
        const QWidget *child = w;
        for (const QWidget *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            // Coming up through a viewport ends the check without a report, because scrolling can
            // bring the hidden part into view. Other children of a scroll area, such as its
            // headers, go on to be checked.
            if (qobject_cast<const QAbstractScrollArea *>(p) && child != nullptr
                && child == static_cast<const QAbstractScrollArea *>(p)->viewport())
                return;
            visible = visible.intersected(p->rect().translated(-w->mapTo(p, QPoint(0, 0))));
            // The window is the last container that can clip; its own parent does not limit it.
            if (p->isWindow())
                break;
        }
        const int lostW = w->width() - visible.width();
        const int lostH = w->height() - visible.height();
        // A loss of one pixel is tolerated, and lost width is reported ahead of lost height.
        if (lostW > 1 || lostH > 1)
            add(w, QStringLiteral("clipped"), text, lostW > 1 ? w->width() : w->height(),
                lostW > 1 ? visible.width() : visible.height());
    }

    void checkLabel(QLabel *label)
    {
        const QString text = label->text();
        // Labels of this class are left out by name, without a tooltip being asked for.
        if (text.trimmed().isEmpty() || label->inherits("ElidedLabel"))
            return;
        checkClipped(label, text);
        QRect cr = label->contentsRect();
        const int m = label->margin();
        cr.adjust(m, m, -m, -m);
        int indent = label->indent();
        // A negative indent on a framed label means half the width of an "x", less the margin:
        // with an "x" of 8 pixels and no margin, 4 pixels are lost to the text.
        if (indent < 0 && label->frameWidth())
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
        if (indent > 0)
            cr.setWidth(cr.width() - indent);
        // Wrapped text adapts to the width, so only the height it then needs is compared.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                add(label, QStringLiteral("label height"), text, needed, label->height());
            return;
        }
        // Automatic format has to be resolved the way the label does it, or the tags would be
        // measured as visible text.
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize needed;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            // A text document has a margin of its own by default, which would make every rich
            // label seem too large.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            // Sizes are rounded up, so 80.2 pixels count as 81 and a fraction is not lost.
            needed = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        } else {
            // An ampersand marks a shortcut only in a label with a buddy; in others it is drawn
            // and takes width.
            needed = textSize(label->font(), text, label->buddy() != nullptr);
        }
        if (needed.width() > cr.width())
            add(label, QStringLiteral("label"), text, needed.width(), cr.width());
        else if (needed.height() > cr.height() + 1)
            add(label, QStringLiteral("label height"), text, needed.height(), cr.height());
    }

    void checkPushButton(QPushButton *button)
    {
        if (button->text().isEmpty())
            return;
        checkClipped(button, button->text());
        // The pointer obtained through the access struct is a member pointer of QPushButton
        // itself, so it applies to any push button without a cast to the struct.
        QStyleOptionButton opt;
        (button->*(&PushAccess::initStyleOption))(&opt);
        QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        if (opt.features & QStyleOptionButton::HasMenu)
            contents.setWidth(contents.width() - button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button));
        // For example, text of 60 pixels with a 16 pixel icon needs 60 + 16 + 4 = 80; with 78
        // available the button is reported.
        int needed = textSize(button->font(), opt.text, true).width();
        if (!opt.icon.isNull())
            needed += opt.iconSize.width() + 4;
        if (needed > contents.width())
            add(button, QStringLiteral("button"), button->text(), needed, contents.width());
    }

    // `element` names the part beside the indicator, so the box or circle is already excluded from
    // the room.
    void checkToggle(QAbstractButton *button, QStyle::SubElement element)
    {
        if (button->text().isEmpty())
            return;
        checkClipped(button, button->text());
        QStyleOptionButton opt;
        // Callers may pass only check boxes and radio buttons: whatever is not the first is cast
        // to the second unchecked.
        if (auto *c = qobject_cast<QCheckBox *>(button))
            (c->*(&CheckAccess::initStyleOption))(&opt);
        else
            (static_cast<QRadioButton *>(button)->*(&RadioAccess::initStyleOption))(&opt);
        const QRect contents = button->style()->subElementRect(element, &opt, button);
        int needed = textSize(button->font(), opt.text, true).width();
        if (!opt.icon.isNull())
            needed += opt.iconSize.width() + 4;
        if (needed > contents.width())
            add(button, QStringLiteral("button"), button->text(), needed, contents.width());
    }

    void checkToolButton(QToolButton *button)
    {
        // Skips buttons that show only their icon. One that follows the style is taken as such
        // when it has an icon.
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly
            || (button->toolButtonStyle() == Qt::ToolButtonFollowStyle && !button->icon().isNull()))
            return;
        checkClipped(button, button->text());
        // The size hint covers icon, text and frame together, so it is compared with the full
        // width of the button.
        const int needed = button->sizeHint().width();
        if (needed > button->width())
            add(button, QStringLiteral("button"), button->text(), needed, button->width());
    }

    void checkCombo(QComboBox *combo)
    {
        // An editable drop-down shows its text in a line edit, which is a child widget and gets
        // its own visit.
        if (combo->isEditable() || combo->currentText().isEmpty())
            return;
        checkClipped(combo, combo->currentText());
        QStyleOptionComboBox opt;
        (combo->*(&ComboAccess::initStyleOption))(&opt);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // The room is the style's edit field less 2 pixels, and less the icon with a 4 pixel gap
        // if the current entry has one.
        int available = field.width() - 2;
        if (!opt.currentIcon.isNull())
            available -= opt.iconSize.width() + 4;
        const int needed = QFontMetrics(combo->font()).horizontalAdvance(opt.currentText);
        if (needed > available)
            add(combo, QStringLiteral("drop-down"), opt.currentText, needed, available);
    }

    void checkLineEdit(QLineEdit *edit)
    {
        const bool inSpinBox = qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) != nullptr;
        // Typed text can be scrolled with the cursor, so in a plain field only the placeholder is
        // measured. In a spin box, which includes date fields, the value itself must fit.
        const QString text = edit->text().isEmpty() ? edit->placeholderText() : (inSpinBox ? edit->text() : QString());
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        (edit->*(&LineEditAccess::initStyleOption))(&opt);
        QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        r = r.marginsRemoved(edit->textMargins());
        // The clear button and the actions sit inside the field.
        for (QObject *o : edit->children()) {
            auto *side = qobject_cast<QWidget *>(o);
            if (!side || !side->isVisible())
                continue;
            const QRect g = side->geometry();
            // The side is judged by centres. With the text area from 4 to 195 and a clear button
            // starting at 176, the right edge moves to 175.
            if (g.center().x() < r.center().x())
                r.setLeft(std::max(r.left(), g.right() + 1));
            else
                r.setRight(std::min(r.right(), g.left() - 1));
        }
        constexpr int kHorizontalMargin = 2;
        // Continuing that example, 4 to 175 is 172 pixels wide, which leaves 168 for text after 2
        // on each side.
        const int available = r.width() - 2 * kHorizontalMargin;
        const int needed = QFontMetrics(edit->font()).horizontalAdvance(text);
        if (needed > available)
            add(inSpinBox ? edit->parentWidget() : edit, edit->text().isEmpty() ? QStringLiteral("placeholder")
                                                                                : QStringLiteral("field"),
                text, needed, available);
    }

    void checkHeader(QHeaderView *header)
    {
        QAbstractItemModel *model = header->model();
        if (!model)
            return;
        const bool horizontal = header->orientation() == Qt::Horizontal;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
                continue;
            const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionHeader opt;
            (header->*(&HeaderAccess::initStyleOptionForIndex))(&opt, i);
            // The section is placed at the origin, since only its size affects the result.
            opt.rect = horizontal ? QRect(0, 0, header->sectionSize(i), header->height())
                                  : QRect(0, 0, header->width(), header->sectionSize(i));
            QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
            // The style's label area is narrowed by a small icon and one header margin when the
            // section has an icon.
            if (!opt.icon.isNull())
                label.setWidth(label.width() - header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header)
                    - header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
            // The model may set a font per section, such as bold, which needs more width than the
            // header's own font.
            const QVariant fontData = model->headerData(i, header->orientation(), Qt::FontRole);
            const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : header->font();
            const QSize needed = textSize(font, text);
            const QString part = QStringLiteral("header %1").arg(i);
            if (needed.width() > label.width())
                add(header, part, text, needed.width(), label.width());
            else if (needed.height() > label.height() + 1)
                add(header, part + QStringLiteral(" height"), text, needed.height(), label.height());
        }
    }

    // A tab bar shows its arrow buttons when the tabs do not fit, so one visible arrow is the
    // sign. The first tab's text stands for the whole bar, and returning there avoids a second
    // report for the other arrow.
    void checkTabs(QTabBar *tabs)
    {
        for (QObject *o : tabs->children()) {
            auto *arrow = qobject_cast<QToolButton *>(o);
            if (arrow && arrow->isVisible()) {
                add(tabs, QStringLiteral("tabs"), tabs->tabText(0), tabs->sizeHint().width(), tabs->width());
                return;
            }
        }
    }

    void checkCell(QAbstractItemView *view, const QModelIndex &index, const QVariantList &elideOkColumns)
    {
        // A widget or open editor covers the cell, so the text beneath it is not what the user
        // sees.
        if (view->indexWidget(index) || view->isPersistentEditorOpen(index))
            return;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
        auto *styled = qobject_cast<QStyledItemDelegate *>(delegate);
        // A delegate that paints its own texts reports them while painted.
        if (!styled || _painters.contains(view) || _painters.contains(view->viewport()))
            return;
        // An empty rectangle means that the cell is not shown, as in a hidden row or column.
        const QRect rect = view->visualRect(index);
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        QStyleOptionViewItem opt;
        (view->*(&ViewAccess::initViewItemOption))(&opt);
        // The order matters: the view fills in its defaults, the rectangle replaces the one set
        // there, and the delegate then adds the text, font and icon of this index.
        opt.rect = rect;
        (styled->*(&DelegateAccess::initStyleOption))(&opt, index);
        if (opt.text.isEmpty())
            return;
        QStyle *style = view->style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        // Item text is inset on both sides: with a focus margin of 2, a text area of 100 leaves
        // 100 - 2 * 3 = 94.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int available = textRect.width() - 2 * margin;
        const QFontMetrics fm(opt.font);
        int needed = 0;
        int room = available;
        QString text = opt.text;
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        // Wrapped text is tested twice. A single word wider than the cell cannot be broken, so its
        // width is reported; if the words fit, `needed` and `room` change from widths to heights.
        if (opt.features & QStyleOptionViewItem::WrapText) {
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                needed = std::max(needed, fm.horizontalAdvance(word));
            if (needed <= available) {
                // The height of 100000 leaves the text free to grow downwards, and the width is
                // kept at 1 or more so that the rectangle stays valid.
                needed = fm.boundingRect(QRect(0, 0, std::max(1, available), 100000), Qt::TextWordWrap, text).height();
                room = textRect.height();
            }
        } else {
            // Without wrapping, the widest line decides and the height is not tested.
            for (const QString &line : text.split(QLatin1Char('\n')))
                needed = std::max(needed, fm.horizontalAdvance(line));
        }
        if (needed <= room)
            return;
        // An allowed column excuses a cut only in cells that carry a tooltip.
        if (elideOkColumns.contains(index.column()) && !index.data(Qt::ToolTipRole).toString().isEmpty())
            return;
        add(view, QStringLiteral("cell %1,%2").arg(index.row()).arg(index.column()), opt.text, needed, room);
    }

    void checkCells(QAbstractItemView *view)
    {
        QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QVariantList elideOkColumns = view->property("elideOkColumns").toList();
        auto *tree = qobject_cast<QTreeView *>(view);
        // One budget is shared by the nested calls, so a deep tree cannot multiply the limit by
        // its number of branches.
        int budget = kMaxRows;
        // Stored in a std::function because the lambda has to call itself for child rows.
        std::function<void(const QModelIndex &)> rows = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent) && budget > 0; ++r, --budget) {
                for (int c = 0; c < model->columnCount(parent); ++c)
                    checkCell(view, model->index(r, c, parent), elideOkColumns);
                // A tree hangs its children on the first column, and collapsed branches are
                // skipped because their rows are not on screen.
                const QModelIndex first = model->index(r, 0, parent);
                if (tree && tree->isExpanded(first))
                    rows(first);
            }
        };
        // Starts at the view's root index, so a view that shows one branch of a model is checked
        // for that branch only.
        rows(view->rootIndex());
    }

    // Not owned; it must outlive the search.
    QWidget *_root;
    QSet<QString> _seen;
    /// The widgets that paint their texts through `PaintedText`.
    QSet<const QWidget *> _painters;
};

} // namespace

// The root must not be null and has to be visible, since hidden widgets are passed over and would
// give an empty list as if everything fitted.
QList<Cut> findCuts(QWidget *root)
{
    Finder finder(root);
    finder.run();
    return finder.cuts;
}

// Gives one line per finding, such as: saveButton [button] "Save all" needs 80 px, has 78. An
// empty list gives an empty string.
QString describe(const QList<Cut> &cuts)
{
    QStringList lines;
    for (const Cut &c : cuts)
        lines.append(QStringLiteral("%1 [%2] \"%3\" needs %4 px, has %5").arg(c.widget, c.part, c.text).arg(c.needed).arg(c.available));
    return lines.join(QLatin1Char('\n'));
}

} // namespace CutTextCheck
