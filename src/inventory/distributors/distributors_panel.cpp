#include "distributors_panel.h"
#include "app_theme.h"

#include "distributor_form_dialog.h"
#include "painted_text.h"

#include "distributor_ledger_dialog.h"
#include "distributor_purchases_dialog.h"
#include "distributor_rules.h"
#include "pay_dialog.h"

#include "confirm_question.h"
#include "inventory_glyphs.h"

#include "formats.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "toast.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kPhoneRole = Qt::UserRole + 2;
constexpr int kSubRole = Qt::UserRole + 3;
constexpr int kDueRole = Qt::UserRole + 4;
constexpr int kOwedRole = Qt::UserRole + 5;
constexpr int kMenuWidth = 40;

/// One distributor's card: initial, name, phone, bills and paid, the due on
/// the right and the menu's three dots.
class DistributorCardDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 3 * option.fontMetrics.height() + 26);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(4, 3, -4, -3);
        const bool current = option.state & QStyle::State_Selected;
        p->setPen(current ? AppTheme::current().primary : AppTheme::current().border);
        p->setBrush(current ? AppTheme::current().primaryTint : option.palette.base().color());
        p->drawRoundedRect(r, 8, 8);

        const QString name = index.data(kNameRole).toString();
        const QRect avatar(r.left() + 12, r.center().y() - 18, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::withAlpha(AppTheme::current().primary, 40));
        p->drawEllipse(avatar);
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(AppTheme::current().primary);
        p->drawText(avatar, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("D") : name.left(1).toUpper());

        const QFontMetrics fm(option.font);
        const QFontMetrics bfm(bold);
        const QString due = index.data(kDueRole).toString();
        const int dueWidth = std::max(bfm.horizontalAdvance(due), fm.horizontalAdvance(QStringLiteral("Due"))) + 12;
        const QRect menu(r.right() - kMenuWidth, r.top(), kMenuWidth, r.height());
        const QRect right(menu.left() - dueWidth, r.top() + 8, dueWidth, r.height() - 16);
        const QRect text(avatar.right() + 12, r.top() + 8, right.left() - avatar.right() - 20, r.height() - 16);
        const int line = fm.height() + 2;

        p->setFont(bold);
        p->setPen(option.palette.text().color());
        p->drawText(QRect(text.left(), text.top(), text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, bfm, name, text.width()));
        p->setFont(option.font);
        p->setPen(AppTheme::current().mutedText);
        int y = text.top() + line;
        const QString phone = index.data(kPhoneRole).toString();
        if (!phone.isEmpty()) {
            p->drawText(QRect(text.left(), y, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                PaintedText::elided(option.widget, fm, phone, text.width()));
            y += line;
        }
        p->drawText(QRect(text.left(), y, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, fm, index.data(kSubRole).toString(), text.width()));

        p->drawText(QRect(right.left(), right.top(), right.width(), line), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Due"));
        p->setFont(bold);
        p->setPen(index.data(kOwedRole).toBool() ? AppTheme::current().error : AppTheme::current().successText);
        p->drawText(
            QRect(right.left(), right.top() + line, right.width(), line), Qt::AlignRight | Qt::AlignVCenter, due);
        MaterialIcons::paint(*p, QRectF(menu.center().x() - 10, menu.center().y() - 10, 20, 20),
            InventoryGlyph::moreVert, AppTheme::current().mutedText, 20);
        p->restore();
    }
};

QLabel *plain(const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

DistributorsPanel::DistributorsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("distributorsPanel"));
    auto *col = new QVBoxLayout(this);

    auto *header = new QFrame(this);
    header->setProperty("card", true);
    auto *h = new QHBoxLayout(header);
    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(QStringLiteral("Distributors"), header);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    titles->addWidget(title);
    _total = plain(QStringLiteral("totalPayable"), header);
    _total->setProperty("tone", "muted");
    titles->addWidget(_total);
    h->addLayout(titles);
    h->addStretch(1);
    _refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        QStringLiteral("Refresh"), QStringLiteral("refreshButton"), header);
    connect(_refresh, &QToolButton::clicked, this, &DistributorsPanel::reload);
    h->addWidget(_refresh);
    _add
        = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::add, Qt::white, 18), QStringLiteral("Add"), header);
    _add->setObjectName(QStringLiteral("addDistributorButton"));
    connect(_add, &QPushButton::clicked, this, [this] {
        showDistributorFormDialog(this, std::nullopt, [this] { reload(); });
    });
    h->addWidget(_add);
    col->addWidget(header);

    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("distributorSearch"));
    _search->setAccessibleName(QStringLiteral("Search name or phone"));
    _search->setPlaceholderText(QStringLiteral("Search name or phone\u2026"));
    _search->setClearButtonEnabled(true);
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, &DistributorsPanel::_show);
    col->addWidget(_search);

    _body = new LoadStateView(this);
    _body->setObjectName(QStringLiteral("distributorsBody"));
    _body->setErrorObjectName(QStringLiteral("distributorsError"));
    _body->setEmptyText(QStringLiteral("No distributors yet"), QStringLiteral("noDistributors"));
    connect(_body, &LoadStateView::retryRequested, this, &DistributorsPanel::reload);

    _list = new QListWidget(_body);
    _list->setObjectName(QStringLiteral("distributorList"));
    _list->setAccessibleName(QStringLiteral("Distributors"));
    _list->setItemDelegate(new DistributorCardDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setContextMenuPolicy(Qt::CustomContextMenu);
    _list->installEventFilter(this);
    _list->viewport()->installEventFilter(this);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = _list->row(item);
        if (row >= 0 && row < _shown.size())
            _run(Action::purchaseBills, _shown.at(row));
    });
    connect(_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = _list->indexAt(pos);
        if (index.isValid())
            _openMenu(index.row(), _list->viewport()->mapToGlobal(pos));
    });
    _body->setContent(_list);
    col->addWidget(_body, 1);

    // Down from the search moves into the list, as a clerk expects.
    _search->installEventFilter(this);
    setFocusProxy(_search);
    _load();
}

DistributorsPanel::~DistributorsPanel() = default;

void DistributorsPanel::reload()
{
    _load();
}

void DistributorsPanel::_load()
{
    _loading = true;
    _error.clear();
    _show();
    const int generation = ++_generation;
    _service.list().then(
        this,
        [this, generation](const QList<DistributorModel> &list) {
            if (generation != _generation)
                return; // overtaken by a newer load, whose answer is the one to show
            _distributors = list;
            _loading = false;
            _show();
        },
        [this, generation](const ApiException &e) {
            if (generation != _generation)
                return;
            _error = e.message.isEmpty() ? QStringLiteral("Failed to load distributors") : e.message;
            _loading = false;
            _show();
        });
}

void DistributorsPanel::_show()
{
    _total->setText(QStringLiteral("Total payable ") + fmtMoney(DistributorRules::totalPayable(_distributors)));
    _refresh->setEnabled(!_loading);
    if (_loading) {
        _body->showLoading();
        return;
    }
    if (!_error.isEmpty()) {
        _body->showError(_error);
        return;
    }
    const int keepRow = _list->currentRow();
    _shown = DistributorRules::filtered(_distributors, _search->text());
    _list->clear();
    for (const DistributorModel &d : _shown) {
        auto *item = new QListWidgetItem(_list);
        const QString sub = QString::number(d.bills) + QStringLiteral(" bill(s) \u2022 Paid ") + fmtMoney(d.paid);
        item->setData(Qt::DisplayRole, d.name);
        item->setData(kNameRole, d.name);
        item->setData(kPhoneRole, d.phone);
        item->setData(kSubRole, sub);
        item->setData(kDueRole, fmtMoney(d.due));
        item->setData(kOwedRole, d.due > 0);
        item->setData(Qt::AccessibleTextRole, QString(d.name + QStringLiteral(", due ") + fmtMoney(d.due)));
    }
    if (!_shown.isEmpty())
        _list->setCurrentRow(std::clamp(keepRow, 0, int(_shown.size()) - 1));
    if (_shown.isEmpty())
        _body->showEmpty();
    else
        _body->showContent();
}

bool DistributorsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && _body->state() == LoadStateView::State::content) {
            _list->setFocus();
            if (_list->currentRow() < 0)
                _list->setCurrentRow(0);
            return true;
        }
    }
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = _list->currentRow();
        if (row < 0 || row >= _shown.size())
            return false;
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier)) {
            const QRect rect = _list->visualItemRect(_list->item(row));
            _openMenu(row, _list->viewport()->mapToGlobal(QPoint(rect.right() - kMenuWidth, rect.center().y())));
            return true;
        }
        const std::pair<int, Action> keys[] = { { Qt::Key_L, Action::ledger }, { Qt::Key_P, Action::recordPayment },
            { Qt::Key_E, Action::edit }, { Qt::Key_Delete, Action::remove } };
        for (const auto &[k, action] : keys) {
            if (plainKey && key->key() == k) {
                _run(action, _shown.at(row));
                return true;
            }
        }
    }
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = _list->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.row() < _shown.size()) {
            const QRect rect = _list->visualRect(index);
            if (mouse->position().x() >= rect.right() - kMenuWidth - 4)
                _openMenu(index.row(), mouse->globalPosition().toPoint());
            else
                _run(Action::purchaseBills, _shown.at(index.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DistributorsPanel::_openMenu(int row, const QPoint &globalPos)
{
    if (row < 0 || row >= _shown.size())
        return;
    _list->setCurrentRow(row);
    const DistributorModel distributor = _shown.at(row);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("distributorMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char *, Action> entries[]
        = { { "Purchase Bills", Action::purchaseBills }, { "Ledger", Action::ledger },
              { "Record Payment", Action::recordPayment }, { "Edit", Action::edit }, { "Delete", Action::remove } };
    for (const auto &[text, action] : entries) {
        QAction *a = menu->addAction(QString::fromLatin1(text));
        if (action == Action::remove)
            a->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error, 18));
        connect(a, &QAction::triggered, this, [this, action, distributor] { _run(action, distributor); });
    }
    menu->popup(globalPos);
}

void DistributorsPanel::_run(Action action, const DistributorModel &distributor)
{
    QPointer<DistributorsPanel> self(this);
    switch (action) {
    case Action::purchaseBills: {
        auto *dialog = new DistributorPurchasesDialog(distributor, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        openClosingOnClickOutside(dialog);
        return;
    }
    case Action::ledger: {
        auto *dialog = new DistributorLedgerDialog(distributor, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The ledger may show what the list does not yet: read it again on close.
        connect(dialog, &QDialog::finished, this, &DistributorsPanel::reload);
        openClosingOnClickOutside(dialog);
        return;
    }
    case Action::recordPayment:
        showPayDialog(this, distributor, [this] { reload(); });
        return;
    case Action::edit:
        showDistributorFormDialog(this, distributor, [this] { reload(); });
        return;
    case Action::remove:
        _delete(distributor);
        return;
    }
}

void DistributorsPanel::_delete(const DistributorModel &distributor)
{
    if (const auto refusal = DistributorRules::deleteRefusal(distributor)) {
        showError(this, *refusal);
        return;
    }
    askConfirmation(this, QStringLiteral("Delete Distributor"),
        QStringLiteral("Delete \"") + distributor.name + QStringLiteral("\"? Only allowed with no payments."),
        QStringLiteral("Delete"))
        .then(this, [this, distributor](const bool &confirmed) {
            if (!confirmed)
                return;
            _service.remove(distributor.id)
                .then(
                    this,
                    [this](const Done &) {
                        showSuccess(this, QStringLiteral("Distributor deleted"));
                        reload();
                    },
                    [this](const ApiException &e) {
                        showError(this, e.message.isEmpty() ? QStringLiteral("Delete failed") : e.message);
                    });
        });
}
