/*
 * Finds one stored purchase bill from what the user types and shows the chosen one as a card. An
 * edit of the field starts a delay, after which _runSearch() asks InventoryService; the answer
 * lands in _bills, _fillModel() turns it into list rows and _refresh() decides which widgets show.
 * Since answers arrive later, _generation guards them: a new search, a pick, a clear and a reset
 * raise it, and an answer holding an older number is dropped. The owner hears of edits, picks and
 * clears through signals.
 */
#include "reprint_bill_picker.h"
#include "app_theme.h"

#include "sticker_row_delegate.h"

#include "busy_spinner.h"
#include "inventory_service.h"
#include "material_icons.h"
#include "purchase/purchase_bill_texts.h"
#include "search_failure.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Plain text keeps Qt from reading markup into a bill's title or subtitle.
QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ReprintBillPicker::ReprintBillPicker(QWidget *parent)
    : QWidget(parent)
{
    auto *billLayout = new QVBoxLayout(this);
    billLayout->setContentsMargins(0, 0, 0, 0);
    auto *billLabel = textLabel(QStringLiteral("Purchase bill *"), this);
    auto *billRow = new QHBoxLayout;
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("billField"));
    _field->setPlaceholderText(QStringLiteral("Type invoice no or distributor\u2026"));
    _field->setAccessibleName(QStringLiteral("Purchase bill"));
    _field->addAction(MaterialIcons::icon(MaterialIcons::Glyph::receiptLong, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    billLabel->setBuddy(_field);
    _spinner = new BusySpinner(this);
    _spinner->setDiameter(16, 2);
    _clearButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::clear, AppTheme::current().mutedText, 16), QString(), this);
    _clearButton->setObjectName(QStringLiteral("clearBillButton"));
    _clearButton->setToolTip(QStringLiteral("Clear bill"));
    _clearButton->setAccessibleName(QStringLiteral("Clear bill"));
    _clearButton->setFlat(true);
    billRow->addWidget(_field, 1);
    billRow->addWidget(_spinner);
    billRow->addWidget(_clearButton);
    _model = new QStandardItemModel(this);
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("billList"));
    _list->setModel(_model);
    _list->setItemDelegate(new StickerRowDelegate(0, -1, _list));
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setAccessibleName(QStringLiteral("Bills found"));
    _noBills = textLabel(QStringLiteral("No bills found"), this);
    _noBills->setObjectName(QStringLiteral("noBills"));
    // A search that failed is no "No bills found": its words and Retry.
    _failure = new SearchFailure(_field, QStringLiteral("billSearchFailure"), this);
    // Retry skips the delay and repeats the search for _pendingText. _runSearch() does not set
    // _loading, so it is set here to bring the spinner back.
    connect(_failure, &SearchFailure::retryRequested, this, [this] {
        _searchError.reset();
        _loading = true;
        _refresh();
        _runSearch();
    });
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("billCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    AppTheme::setSheet(_card, QStringLiteral("#billCard{background:@primaryTint;border-radius:8px;}"));
    auto *cardLayout = new QHBoxLayout(_card);
    auto *cardText = new QVBoxLayout;
    _cardTitle = textLabel(QString(), _card);
    _cardTitle->setObjectName(QStringLiteral("billCardTitle"));
    QFont bold = _cardTitle->font();
    bold.setBold(true);
    _cardTitle->setFont(bold);
    _cardSub = textLabel(QString(), _card);
    _cardSub->setObjectName(QStringLiteral("billCardSub"));
    cardText->addWidget(_cardTitle);
    cardText->addWidget(_cardSub);
    _change = new QPushButton(QStringLiteral("Change"), _card);
    _change->setObjectName(QStringLiteral("changeBillButton"));
    _change->setProperty("variant", QStringLiteral("text"));
    cardLayout->addLayout(cardText, 1);
    cardLayout->addWidget(_change);
    billLayout->addWidget(billLabel);
    billLayout->addLayout(billRow);
    billLayout->addWidget(_list);
    billLayout->addWidget(_noBills);
    billLayout->addWidget(_failure->bar());
    billLayout->addWidget(_card);

    // Restarted by each edit, so a burst of typing ends in one request after the last key.
    _debounce.setSingleShot(true);
    _debounce.setInterval(searchDelayMs);
    connect(&_debounce, &QTimer::timeout, this, &ReprintBillPicker::_runSearch);
    connect(_field, &QLineEdit::textChanged, this, [this] {
        // Showing a picked bill's title is not a change by the user.
        if (_settingText)
            return;
        // The pick is dropped before the signal goes out, so a listener finds no bill picked any
        // more.
        _bill.reset();
        emit searchRestarted();
        startSearch(_field->text().trimmed());
    });
    // Enter takes the first bill found. While a search waits or runs, _loading is true and the key
    // picks nothing.
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        // Only a list that answers what the field holds now may be picked from.
        if (!_bill && !_loading && !_bills.isEmpty() && _billsText == _field->text().trimmed())
            _pick(_bills.first());
    });
    connect(_clearButton, &QPushButton::clicked, this, &ReprintBillPicker::_clear);
    connect(_change, &QPushButton::clicked, this, &ReprintBillPicker::_clear);
    // Some styles activate an item on a single click, so one click can send both signals. The
    // first pick empties _bills, and the range check then stops the second.
    for (auto signal : { &QListView::clicked, &QListView::activated }) {
        connect(_list, signal, this, [this](const QModelIndex &index) {
            if (index.row() >= 0 && index.row() < _bills.size())
                _pick(_bills.at(index.row()));
        });
    }
    _field->installEventFilter(this);
    // Brings the widgets in line with the empty start state: the list, the card and both messages
    // begin hidden.
    _refresh();
}

ReprintBillPicker::~ReprintBillPicker() = default;

bool ReprintBillPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the field walks into the bills found.
    if (watched == _field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
        && _list->isVisible() && _model->rowCount() > 0) {
        _list->setFocus();
        _list->setCurrentIndex(_model->index(0, 0));
        // The key is used up here. With no bills listed it goes on to the field as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Raising _generation now, not when the delay ends, also drops an answer to the former text that
// arrives during the delay. The bills already listed stay until the new answer replaces them. An
// empty text is searched for like any other.
void ReprintBillPicker::startSearch(const QString &text)
{
    _debounce.stop();
    ++_generation;
    _loading = true;
    _pendingText = text;
    _debounce.start();
    _refresh();
}

// Unlike _clear(), this leaves the field's text and the focus alone and emits nothing.
void ReprintBillPicker::reset()
{
    _debounce.stop();
    ++_generation;
    _loading = false;
    _bill.reset();
    _bills.clear();
    _billsText.reset();
    _searched = false;
    _searchError.reset();
    _fillModel();
    _refresh();
}

// Ends the delay only. A request already sent keeps its generation, so its answer is still taken,
// and _loading is left as it was.
void ReprintBillPicker::cancelPendingSearch()
{
    _debounce.stop();
}

void ReprintBillPicker::_runSearch()
{
    // Say this search gets number 5. Another key press raises _generation to 6, so when answer 5
    // arrives the numbers differ and it changes nothing.
    const int generation = ++_generation;
    // Kept with the request, so that _billsText later names the text these bills answer, even if
    // the field has moved on.
    const QString text = _pendingText;
    const auto answered = [this, generation, text](const QList<QJsonObject> &bills) {
        if (generation != _generation)
            return;
        _bills = bills;
        _billsText = text;
        _loading = false;
        _searched = true;
        _searchError.reset();
        _fillModel();
        _refresh();
    };
    // The bills of an earlier search go too, and _searched turns false so that the failure shows
    // without "No bills found" beside it.
    const auto failed = [this, generation](const QString &message) {
        if (generation != _generation)
            return;
        _bills.clear();
        _billsText.reset();
        _loading = false;
        _searched = false;
        _searchError = message;
        _fillModel();
        _refresh();
    };
    InventoryService().purchaseBills(text).then(
        this,
        [answered](const QList<PurchaseBill> &bills) {
            QList<QJsonObject> rows;
            for (const PurchaseBill &b : bills)
                rows.append(b.json());
            answered(rows);
        },
        [failed](const ApiException &e) {
            failed(e.message.isEmpty() ? QStringLiteral("Failed to load purchase bills") : e.message);
        });
}

void ReprintBillPicker::_pick(const QJsonObject &bill)
{
    _debounce.stop();
    // A search still on its way must not fill the list again after the pick.
    ++_generation;
    _loading = false;
    _bill = bill;
    _bills.clear();
    _billsText.reset();
    _searched = false;
    _searchError.reset();
    _setFieldText(PurchaseBillTexts::title(bill));
    _fillModel();
    _refresh();
    emit billPicked(bill);
}

// Empties the field without starting a search, as _setFieldText() mutes the edit handler. The
// signal goes out after the fields and widgets agree, so a listener sees the cleared state.
void ReprintBillPicker::_clear()
{
    _debounce.stop();
    ++_generation;
    _loading = false;
    _bill.reset();
    _setFieldText(QString());
    _bills.clear();
    _billsText.reset();
    _searched = false;
    _searchError.reset();
    _fillModel();
    _refresh();
    emit cleared();
    _field->setFocus();
}

void ReprintBillPicker::_setFieldText(const QString &text)
{
    // setText() emits textChanged before it returns, so the flag needs to be up only around this
    // one call.
    _settingText = true;
    _field->setText(text);
    _settingText = false;
}

// Rows follow the order of _bills, since a click finds its bill by row number. Call this after
// every change to _bills.
void ReprintBillPicker::_fillModel()
{
    _model->clear();
    for (const QJsonObject &bill : std::as_const(_bills)) {
        auto *item
            = new QStandardItem(MaterialIcons::icon(MaterialIcons::Glyph::receipt, AppTheme::current().primary, 18),
                PurchaseBillTexts::title(bill));
        item->setData(PurchaseBillTexts::subtitle(bill), StickerRowDelegate::SubtitleRole);
        item->setEditable(false);
        _model->appendRow(item);
    }
    // As tall as the bills found, up to 190 pixels, then it scrolls.
    int height = 2 * _list->frameWidth() + 4;
    // With a frame of 1, no spacing and rows 40 high, three bills give 6 + 120 = 126 pixels; five
    // would give 206 and are held to 190.
    for (int i = 0; i < _model->rowCount(); ++i)
        height += _list->sizeHintForRow(i) + 2 * _list->spacing();
    _list->setFixedHeight(std::min(190, height));
}

// Works out visibility from the fields alone, so it can be called after any change of state, in
// any order.
void ReprintBillPicker::_refresh()
{
    _spinner->setVisible(_loading);
    _clearButton->setVisible(!_loading && !_field->text().isEmpty());
    _list->setVisible(!_bills.isEmpty());
    // An empty _bills alone does not mean that nothing was found: before the first answer nothing
    // has been asked, hence _searched.
    _noBills->setVisible(_searched && _bills.isEmpty() && !_bill);
    // startSearch() leaves an old error in place, so the test of _loading is what hides it while
    // the next search waits or runs.
    if (!_loading && !_bill && _searchError)
        _failure->show(*_searchError);
    else
        _failure->clear();
    _card->setVisible(_bill.has_value());
    if (_bill) {
        _cardTitle->setText(PurchaseBillTexts::title(*_bill));
        _cardSub->setText(PurchaseBillTexts::subtitle(*_bill));
    }
}
