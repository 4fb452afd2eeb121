/*
 * Loads the stored bills for a search text, shows them as cards and opens one bill with its lines.
 * Construction, a pause in typing, Enter and reload() all go through _load, whose result is kept
 * in _read; _show draws the cards from it and _openBill reads the same list by card position.
 * Opening a bill fetches its lines behind a modal spinner and then shows PurchaseBillDialog. What
 * that dialog hands over leaves the panel as editBill.
 */
#include "purchase_bills_panel.h"

#include "app_theme.h"
#include "write_sender.h"

#include "card_item_delegate.h"

#include "purchase_bill_dialog.h"
#include "purchase_bill_texts.h"

#include "busy_spinner.h"
#include "json_read.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "toast.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

constexpr int kBillSearchDelayMs = 400;

QString textOf(const QJsonObject &o, const char *key)
{
    return Json::textForm(o.value(QString::fromLatin1(key)));
}

} // namespace

PurchaseBillsPanel::PurchaseBillsPanel(QWidget *parent)
    : CardListPanel(
        { QStringLiteral("Purchase Bills"), QStringLiteral("No bills found"), QStringLiteral("Purchase bills"),
            { QStringLiteral("purchaseBillsPanel"), QStringLiteral("billCount"), QStringLiteral("billsBody"),
                QStringLiteral("billsError"), QStringLiteral("noBills"), QStringLiteral("billList") },
            // The count beside the title, in a column no wider than 1000 px.
            MaterialIcons::Glyph::receiptLong, true, 1000 },
        parent)
{
    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kBillSearchDelayMs);
    connect(_debounce, &QTimer::timeout, this, [this] { _load(_search->text()); });
    detail()->setText(QStringLiteral("(0)"));

    auto *searchLabel = new QLabel(QStringLiteral("Search bills"), this);
    searchLabel->setProperty("tone", "caption");
    addAboveBody(searchLabel);
    _search = addSearch(
        QStringLiteral("billSearchField"), QStringLiteral("Search bills"), QStringLiteral("Invoice no / distributor…"));
    // Every keystroke starts the single-shot timer again, so the load runs 400 ms after the last
    // one and reads the field only then. textEdited fires for typing alone, so text set by the
    // program starts no search.
    connect(_search, &QLineEdit::textEdited, this, [this] { _debounce->start(); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { _load(_search->text()); });

    QListWidget *list = cardList();
    list->setItemDelegate(
        new CardItemDelegate(CardItemDelegate::Badge::icon, MaterialIcons::Glyph::chevronRight, list));
    // The list may measure one card and use that size for them all, because _show gives each card
    // a title and exactly one line below it. Cards of different heights would need this turned
    // off.
    list->setUniformItemSizes(true);
    connect(
        list, &QListWidget::itemActivated, this, [this, list](QListWidgetItem *item) { _openBill(list->row(item)); });
    // One click opens a bill, whatever the platform's habit; where a click already activates, activation opens.
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) {
        // On a platform where one click already activates, both signals arrive for the same click;
        // without this test the bill would be opened twice.
        if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
            _openBill(list->row(item));
    });

    _load(QString());
}

PurchaseBillsPanel::~PurchaseBillsPanel() = default;

void PurchaseBillsPanel::reload()
{
    _load(_search->text());
}

void PurchaseBillsPanel::_load(const QString &search)
{
    const QString trimmed = search.trimmed();
    _read.start(
        this,
        [this, trimmed] {
            // The bills are kept as their raw maps, which is the form that PurchaseBillTexts and
            // the dialog read.
            return _inventory.purchaseBills(trimmed).map([](const QList<PurchaseBill> &bills) {
                QList<QJsonObject> out;
                for (const PurchaseBill &b : bills)
                    out.append(b.json());
                return out;
            });
        },
        QStringLiteral("Failed to load purchase bills"),
        [this, trimmed] {
            // The whole list may show a bill whose save got no clear answer.
            if (trimmed.isEmpty() && !_read.isLoading() && _read.error().isEmpty()) {
                // Only a whole list that loaded without an error is reported. A bill that is
                // absent from a filtered list may still be stored, so such a list proves nothing
                // about an unclear save.
                QStringList marks;
                for (const QJsonObject &bill : _read.value())
                    marks.append(PurchaseBill(bill).mark());
                WriteSender::listShown(this, QStringLiteral("purchase bills"), marks);
            }
            _show();
        });
}

void PurchaseBillsPanel::_show()
{
    showRead(_read.isLoading(), _read.error(), [this] {
        const QList<QJsonObject> &bills = _read.value();
        detail()->setText(QStringLiteral("(%1)").arg(bills.size()));
        // Cards are added in the order of the list, and _openBill takes the card's row as the
        // index into it. Sorting or filtering the widget itself would open the wrong bill. This
        // callback only appends; it does not clear old cards.
        for (const QJsonObject &bill : bills) {
            auto *item = new QListWidgetItem(cardList());
            item->setData(CardItemDelegate::TitleRole, PurchaseBillTexts::title(bill));
            item->setData(CardItemDelegate::LinesRole, QStringList { PurchaseBillTexts::subtitle(bill) });
            item->setData(CardItemDelegate::BadgeGlyphRole, uint(MaterialIcons::Glyph::receiptLong));
            item->setData(Qt::AccessibleTextRole, PurchaseBillTexts::title(bill));
        }
        if (!bills.isEmpty())
            cardList()->setCurrentRow(0);
    });
}

void PurchaseBillsPanel::_openBill(int index)
{
    // row() gives -1 for an item that is no longer in the list, and a newer load can have left
    // fewer bills than the index needs.
    if (index < 0 || index >= _read.value().size())
        return;
    // A copy, because the list can be loaded again while the lines are on their way.
    const QJsonObject bill = _read.value().at(index);
    auto *wait = new QDialog(this);
    wait->setObjectName(QStringLiteral("billItemsSpinner"));
    wait->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The modal spinner keeps a second click from asking for another bill meanwhile.
    wait->setModal(true);
    auto *wl = new QVBoxLayout(wait);
    wl->addWidget(new BusySpinner(wait));
    wait->open();
    // The pointer turns null if the spinner is destroyed before the answer comes, so both handlers
    // test it before use.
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
                        // A duplicate passes no invoice number, since the new bill needs one of
                        // its own; an edit passes it so that the editor knows which bill to
                        // replace.
                        emit editBill(textOf(b, "merchant_name"), editing ? textOf(b, "invoice_no") : QString(),
                            textOf(b, "purchase_date"), l, editing);
                    });
                dialog->open();
            },
            [this, waitGuard](const ApiException &e) {
                if (waitGuard)
                    waitGuard->deleteLater();
                // A failure without a text of its own still tells the clerk something.
                showError(this, e.message.isEmpty() ? QStringLiteral("Could not load bill items") : e.message);
            });
}
