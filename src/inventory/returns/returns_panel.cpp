#include "returns_panel.h"
#include "app_theme.h"

#include "painted_text.h"

#include "return_dialog.h"
#include "return_rules.h"

#include "formats.h"
#include "load_state_view.h"
#include "material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr char32_t kUndo = 0xe166;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kDetailRole = Qt::UserRole + 2;
constexpr int kQuantityRole = Qt::UserRole + 3;
constexpr int kAmountRole = Qt::UserRole + 4;
constexpr int kReasonRole = Qt::UserRole + 5;

/// One debit note: the reason's icon, item and grey detail line, quantity ×
/// rate, the amount in red and the reason's chip.
class ReturnCardDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 3 * option.fontMetrics.height() + 30);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(4, 3, -4, -3);
        const bool current = option.state & QStyle::State_Selected;
        p->setPen(current ? AppTheme::current().primary : AppTheme::current().border);
        p->setBrush(option.palette.base().color());
        p->drawRoundedRect(r, 8, 8);

        const QString reason = index.data(kReasonRole).toString();
        const QColor colour = ReturnRules::reasonColor(reason);
        QColor tint = colour;
        tint.setAlpha(36);
        const QRect square(r.left() + 12, r.center().y() - 18, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(tint);
        p->drawRoundedRect(square, 8, 8);
        MaterialIcons::paint(*p, QRectF(square.adjusted(7, 7, -7, -7)), kUndo, colour, 22);

        QFont bold = option.font;
        bold.setBold(true);
        QFont small = option.font;
        small.setPointSizeF(option.font.pointSizeF() * 0.8);
        small.setBold(true);
        const QFontMetrics fm(option.font), bfm(bold), sfm(small);
        const QString qty = index.data(kQuantityRole).toString();
        const QString amount = index.data(kAmountRole).toString();
        const QString chip = reason.toUpper();
        const int rightWidth
            = std::max({ fm.horizontalAdvance(qty), bfm.horizontalAdvance(amount), sfm.horizontalAdvance(chip) + 12 })
            + 8;
        const QRect right(r.right() - 12 - rightWidth, r.top() + 6, rightWidth, r.height() - 12);
        const QRect text(square.right() + 12, r.top() + 8, right.left() - square.right() - 20, r.height() - 16);
        const int line = fm.height() + 2;

        p->setFont(bold);
        p->setPen(option.palette.text().color());
        p->drawText(QRect(text.left(), text.top(), text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, bfm, index.data(kItemRole).toString(), text.width()));
        p->setFont(option.font);
        p->setPen(AppTheme::current().mutedText);
        p->drawText(QRect(text.left(), text.top() + line, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, fm, index.data(kDetailRole).toString(), text.width()));

        p->drawText(QRect(right.left(), right.top(), right.width(), line), Qt::AlignRight | Qt::AlignVCenter, qty);
        p->setFont(bold);
        p->setPen(AppTheme::current().error);
        p->drawText(
            QRect(right.left(), right.top() + line, right.width(), line), Qt::AlignRight | Qt::AlignVCenter, amount);
        if (!chip.isEmpty()) {
            const int w = sfm.horizontalAdvance(chip) + 12;
            const QRect chipRect(right.right() - w, right.top() + 2 * line + 2, w, sfm.height() + 4);
            p->setPen(Qt::NoPen);
            p->setBrush(tint);
            p->drawRoundedRect(chipRect, 6, 6);
            p->setFont(small);
            p->setPen(colour);
            p->drawText(chipRect, Qt::AlignCenter, chip);
        }
        p->restore();
    }
};

} // namespace

ReturnsPanel::ReturnsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("returnsPanel"));
    auto *col = new QVBoxLayout(this);

    auto *header = new QFrame(this);
    header->setProperty("card", true);
    auto *h = new QHBoxLayout(header);
    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(QStringLiteral("Purchase Returns"), header);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    titles->addWidget(title);
    _summary = new QLabel(header);
    _summary->setObjectName(QStringLiteral("returnsSummary"));
    _summary->setProperty("tone", "muted");
    titles->addWidget(_summary);
    h->addLayout(titles);
    h->addStretch(1);
    _refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        QStringLiteral("Refresh"), QStringLiteral("refreshButton"), header);
    connect(_refresh, &QToolButton::clicked, this, &ReturnsPanel::reload);
    h->addWidget(_refresh);
    _newButton = new QPushButton(MaterialIcons::icon(kUndo, Qt::white, 18), QStringLiteral("New Return"), header);
    _newButton->setObjectName(QStringLiteral("newReturnButton"));
    _newButton->setToolTip(QStringLiteral("New Return (Ctrl+N)"));
    connect(_newButton, &QPushButton::clicked, this, &ReturnsPanel::_newReturn);
    h->addWidget(_newButton);
    col->addWidget(header);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &ReturnsPanel::_newReturn);

    _body = new LoadStateView(this);
    _body->setErrorObjectName(QStringLiteral("returnsError"));
    _body->setEmptyText(QStringLiteral("No returns yet"), QStringLiteral("noReturns"));
    connect(_body, &LoadStateView::retryRequested, this, &ReturnsPanel::reload);

    _list = new QListWidget(_body);
    _list->setObjectName(QStringLiteral("returnList"));
    _list->setAccessibleName(QStringLiteral("Purchase returns"));
    _list->setItemDelegate(new ReturnCardDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setUniformItemSizes(true);
    _body->setContent(_list);
    col->addWidget(_body, 1);
    _load();
}

ReturnsPanel::~ReturnsPanel() = default;

void ReturnsPanel::reload()
{
    _load();
}

void ReturnsPanel::_load()
{
    _loading = true;
    _error.clear();
    _show();
    const int generation = ++_generation;
    _service.list().then(
        this,
        [this, generation](const QList<PurchaseReturn> &list) {
            if (generation != _generation)
                return;
            _returns = list;
            _loading = false;
            _show();
        },
        [this, generation](const ApiException &e) {
            if (generation != _generation)
                return;
            _error = e.message.isEmpty() ? QStringLiteral("Failed to load returns") : e.message;
            _loading = false;
            _show();
        });
}

void ReturnsPanel::_show()
{
    _summary->setText(ReturnRules::summary(_returns));
    _refresh->setEnabled(!_loading);
    if (_loading) {
        _body->showLoading();
        return;
    }
    if (!_error.isEmpty()) {
        _body->showError(_error);
        return;
    }
    _list->clear();
    for (const PurchaseReturn &r : _returns) {
        auto *item = new QListWidgetItem(_list);
        item->setData(Qt::DisplayRole, r.itemName);
        item->setData(kItemRole, r.itemName);
        item->setData(kDetailRole, ReturnRules::detailLine(r));
        item->setData(kQuantityRole, ReturnRules::quantityLine(r));
        item->setData(kAmountRole, fmtMoney(r.amount));
        item->setData(kReasonRole, r.reason);
        item->setData(Qt::AccessibleTextRole,
            QString(r.itemName + QStringLiteral(", ") + ReturnRules::quantityLine(r) + QStringLiteral(", ")
                + fmtMoney(r.amount)));
    }
    if (_returns.isEmpty())
        _body->showEmpty();
    else
        _body->showContent();
}

void ReturnsPanel::_newReturn()
{
    showReturnDialog(this, [this] { reload(); });
}
