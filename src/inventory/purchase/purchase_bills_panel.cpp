#include "purchase_bills_panel.h"
#include "app_theme.h"

#include "painted_text.h"

#include "purchase_bill_dialog.h"
#include "purchase_bill_texts.h"

#include "busy_spinner.h"
#include "json_read.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "toast.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int kSearchDelayMs = 400;
constexpr int kTitleRole = Qt::UserRole + 1;
constexpr int kSubRole = Qt::UserRole + 2;

/// Draws one bill: receipt icon, title (elided), second line, chevron.
class BillDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 58);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        const QRect r = option.rect.adjusted(4, 3, -4, -3);
        const bool selected = option.state & QStyle::State_Selected;
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(AppTheme::current().border);
        p->setBrush(selected ? AppTheme::current().primaryTint : option.palette.base().color());
        p->drawRoundedRect(r, 8, 8);
        MaterialIcons::paint(*p, QRectF(r.left() + 10, r.center().y() - 11, 22, 22), MaterialIcons::Glyph::receiptLong,
            AppTheme::current().primary, 22);
        MaterialIcons::paint(
            *p, QRectF(r.right() - 30, r.center().y() - 10, 20, 20), 0xe5cc, AppTheme::current().faintText, 20);
        const QRect text(r.left() + 44, r.top() + 6, r.width() - 84, r.height() - 12);
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(option.palette.text().color());
        const QString title = index.data(kTitleRole).toString();
        p->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, QFontMetrics(bold), title, text.width()));
        p->setFont(option.font);
        p->setPen(AppTheme::current().mutedText);
        p->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, QFontMetrics(option.font), index.data(kSubRole).toString(), text.width()));
        p->restore();
    }
};

QString textOf(const QJsonObject &o, const char *key)
{
    return Json::textForm(o.value(QString::fromLatin1(key)));
}

} // namespace

PurchaseBillsPanel::PurchaseBillsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("purchaseBillsPanel"));
    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchDelayMs);
    connect(_debounce, &QTimer::timeout, this, [this] { _load(_search->text()); });

    auto *outer = new QHBoxLayout(this);
    auto *column = new QWidget(this);
    column->setMaximumWidth(1000);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    auto *col = new QVBoxLayout(column);

    auto *header = new QFrame(column);
    header->setProperty("card", true);
    auto *h = new QHBoxLayout(header);
    auto *icon = new QLabel(header);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::receiptLong, AppTheme::current().primary, 20));
    h->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Purchase Bills"), header);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    h->addWidget(title);
    _count = new QLabel(QStringLiteral("(0)"), header);
    _count->setObjectName(QStringLiteral("billCount"));
    _count->setProperty("tone", "muted");
    h->addWidget(_count);
    h->addStretch(1);
    _refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        QStringLiteral("Refresh"), QStringLiteral("refreshButton"), header);
    connect(_refresh, &QToolButton::clicked, this, &PurchaseBillsPanel::reload);
    h->addWidget(_refresh);
    col->addWidget(header);

    auto *searchLabel = new QLabel(QStringLiteral("Search bills"), column);
    searchLabel->setProperty("tone", "caption");
    col->addWidget(searchLabel);
    _search = new QLineEdit(column);
    _search->setObjectName(QStringLiteral("billSearchField"));
    _search->setAccessibleName(QStringLiteral("Search bills"));
    _search->setPlaceholderText(QStringLiteral("Invoice no / distributor…"));
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textEdited, this, [this] { _debounce->start(); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { _load(_search->text()); });
    col->addWidget(_search);

    _body = new LoadStateView(column);
    _body->setObjectName(QStringLiteral("billsBody"));
    _body->setErrorObjectName(QStringLiteral("billsError"));
    _body->setEmptyText(QStringLiteral("No bills found"), QStringLiteral("noBills"));
    connect(_body, &LoadStateView::retryRequested, this, &PurchaseBillsPanel::reload);

    _list = new QListWidget(_body);
    _list->setObjectName(QStringLiteral("billList"));
    _list->setAccessibleName(QStringLiteral("Purchase bills"));
    _list->setItemDelegate(new BillDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { _openBill(_list->row(item)); });
    // One click opens a bill, whatever the platform's habit; where a click already activates, activation opens.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!_list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, _list))
            _openBill(_list->row(item));
    });
    _body->setContent(_list);
    col->addWidget(_body, 1);

    _load(QString());
}

PurchaseBillsPanel::~PurchaseBillsPanel() = default;

void PurchaseBillsPanel::reload()
{
    _load(_search->text());
}

void PurchaseBillsPanel::_load(const QString &search)
{
    _loading = true;
    _error.clear();
    _show();
    const int generation = ++_generation;
    _inventory.purchaseBills(search.trimmed())
        .then(
            this,
            [this, generation](const QList<PurchaseBill> &bills) {
                if (generation != _generation)
                    return;
                _bills.clear();
                for (const PurchaseBill &b : bills)
                    _bills.append(b.json());
                _loading = false;
                _show();
            },
            [this, generation](const ApiException &e) {
                if (generation != _generation)
                    return;
                _error = e.message.isEmpty() ? QStringLiteral("Failed to load purchase bills") : e.message;
                _loading = false;
                _show();
            });
}

void PurchaseBillsPanel::_show()
{
    _refresh->setEnabled(!_loading);
    if (_loading) {
        _body->showLoading();
        return;
    }
    if (!_error.isEmpty()) {
        _body->showError(_error);
        return;
    }
    _count->setText(QStringLiteral("(%1)").arg(_bills.size()));
    _list->clear();
    for (const QJsonObject &bill : _bills) {
        auto *item = new QListWidgetItem(_list);
        item->setData(kTitleRole, PurchaseBillTexts::title(bill));
        item->setData(kSubRole, PurchaseBillTexts::subtitle(bill));
        item->setData(Qt::AccessibleTextRole, PurchaseBillTexts::title(bill));
    }
    if (!_bills.isEmpty())
        _list->setCurrentRow(0);
    if (_bills.isEmpty())
        _body->showEmpty();
    else
        _body->showContent();
}

void PurchaseBillsPanel::_openBill(int index)
{
    if (index < 0 || index >= _bills.size())
        return;
    const QJsonObject bill = _bills.at(index);
    auto *wait = new QDialog(this);
    wait->setObjectName(QStringLiteral("billItemsSpinner"));
    wait->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    wait->setModal(true);
    auto *wl = new QVBoxLayout(wait);
    wl->addWidget(new BusySpinner(wait));
    wait->open();
    QPointer<QDialog> waitGuard(wait);
    _inventory.purchaseBillItems(textOf(bill, "invoice_no"), textOf(bill, "merchant_name"))
        .then(
            this,
            [this, bill, waitGuard](const QList<PurchaseBillItem> &items) {
                if (waitGuard)
                    waitGuard->deleteLater();
                QList<QJsonObject> lines;
                for (const PurchaseBillItem &i : items)
                    lines.append(i.json());
                auto *dialog = new PurchaseBillDialog(bill, lines, this);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->setWindowModality(Qt::WindowModal);
                connect(dialog, &PurchaseBillDialog::handOver, this,
                    [this](const QJsonObject &b, const QList<QJsonObject> &l, bool editing) {
                        emit editBill(textOf(b, "merchant_name"), editing ? textOf(b, "invoice_no") : QString(),
                            textOf(b, "purchase_date"), l, editing);
                    });
                dialog->open();
            },
            [this, waitGuard](const ApiException &e) {
                if (waitGuard)
                    waitGuard->deleteLater();
                showError(this, e.message.isEmpty() ? QStringLiteral("Could not load bill items") : e.message);
            });
}
