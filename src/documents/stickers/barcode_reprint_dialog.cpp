/*
 * Lets the user tick stock batches or the items of one purchase bill, set copies, and print the
 * stickers or save them as a PDF. Both sources end in `_showRows` as JSON rows. `_ticked` and
 * `_copies` hold the user's choices by row key; `_fillRowModel` rebuilds the table from them,
 * `_onRowItemChanged` takes edits back, and `_refresh` derives pages, buttons and summary.
 * Requests carry a generation number, so outdated answers are dropped. An export first stores new
 * codes, if there are any, and only then outputs the labels.
 */
#include "barcode_reprint_dialog.h"
#include "app_theme.h"

#include "barcode_reprint_dialog_view.h"
#include "reprint_bill_picker.h"
#include "reprint_plan.h"
#include "reprint_rows.h"
#include "sticker_count.h"
#include "sticker_dialog_parts.h"
#include "sticker_row_delegate.h"
#include "sticker_sheet.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "inventory_service.h"
#include "json_read.h"
#include "material_icons.h"
#include "toast.h"
#include "write_sender.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Column positions in `_rowModel`. `_fillRowModel` appends its cells in this order, and
// ColumnCount sizes the model.
enum Column { TickColumn, NameColumn, CopiesColumn, ColumnCount };
// The values double as page indexes of `_body`, so the constructor has to add the spinner, message
// and rows pages in this order.
enum BodyPage { SpinnerPage, MessagePage, RowsPage };

// Each cell carries its row key under this role, so an edit finds its entry in `_copies` or
// `_ticked` without going through the row's position in `_shownRows`.
constexpr int kRowKeyRole = Qt::UserRole + 20;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // QLabel guesses the format by default and would render a text that looks like markup as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

BarcodeReprintDialog::BarcodeReprintDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("barcodeReprintDialog"));
    setWindowTitle(QStringLiteral("Reprint Barcodes"));
    _sender = new WriteSender(this,
        { QStringLiteral("the new sticker codes"), QStringLiteral("saved"), QStringLiteral("the stock list"),
            QStringLiteral("printing"), QStringLiteral("Could not save new codes \u2014 try again") });
    _sender->holdOpen(this);

    auto *root = new QVBoxLayout(this);
    // The dialog grows and shrinks with the bill list and the rows.
    root->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::qrCode, AppTheme::current().primary, 24));
    StickerDialogParts::addTitleRow(root, icon, QStringLiteral("Reprint Barcodes"), this);
    auto *help
        = plainLabel(QStringLiteral("Stock: search batches below. Purchase history: pick a whole purchase bill "
                                    "from the dropdown. Tick rows, set copies, then print or download an A4 PDF."),
            this);
    help->setWordWrap(true);
    AppTheme::setSheet(help, QStringLiteral("color:@mutedText;"));
    root->addWidget(help);

    auto *chips = new QHBoxLayout;
    _stockChip = new QPushButton(QStringLiteral("Stock"), this);
    _stockChip->setObjectName(QStringLiteral("stockChip"));
    _purchaseChip = new QPushButton(QStringLiteral("Purchase history"), this);
    _purchaseChip->setObjectName(QStringLiteral("purchaseChip"));
    for (QPushButton *chip : { _stockChip, _purchaseChip }) {
        chip->setCheckable(true);
        // Clicking a checkable button toggles it, so a click on the picked chip unchecks it.
        // `_refresh`, called by `_setMode`, then sets both checks again from `_purchases`.
        chip->setAutoExclusive(false);
        chip->setProperty("chip", true);
        // The picked chip reads in bold; its width is measured in the regular
        // weight, so it keeps room for the bold text or the text is cut.
        chip->ensurePolished();
        // Read only after ensurePolished, since before it the style may not have given the chip
        // its final font.
        QFont bold = chip->font();
        bold.setBold(true);
        // With a size hint of 90, a regular text width of 60 and a bold one of 66, the minimum
        // becomes 96.
        chip->setMinimumWidth(chip->sizeHint().width() + QFontMetrics(bold).horizontalAdvance(chip->text())
            - chip->fontMetrics().horizontalAdvance(chip->text()));
        chips->addWidget(chip);
    }
    chips->addStretch();
    root->addLayout(chips);

    _stockBar = new QWidget(this);
    auto *stockLayout = new QHBoxLayout(_stockBar);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    auto *searchColumn = new QVBoxLayout;
    auto *searchLabel = plainLabel(QStringLiteral("Search stock *"), _stockBar);
    _searchCtrl = new QLineEdit(_stockBar);
    _searchCtrl->setObjectName(QStringLiteral("searchField"));
    _searchCtrl->setPlaceholderText(QStringLiteral("Medicine or batch\u2026"));
    _searchCtrl->setAccessibleName(QStringLiteral("Search stock"));
    _searchCtrl->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    searchLabel->setBuddy(_searchCtrl);
    searchColumn->addWidget(searchLabel);
    searchColumn->addWidget(_searchCtrl);
    _searchButton = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().primary, 18),
        QStringLiteral("Search"), _stockBar);
    _searchButton->setObjectName(QStringLiteral("searchButton"));
    _searchButton->setProperty("variant", QStringLiteral("outlined"));
    _searchSpinner = new BusySpinner(_searchButton);
    _searchSpinner->setDiameter(14, 2);
    // The spinner is a child of the button and in no layout, so its place is set by hand.
    _searchSpinner->move(8, 6);
    _searchSpinner->hide();
    stockLayout->addLayout(searchColumn, 1);
    stockLayout->addWidget(_searchButton, 0, Qt::AlignBottom);
    root->addWidget(_stockBar);

    _billPicker = new ReprintBillPicker(this);
    root->addWidget(_billPicker);

    _body = new QStackedWidget(this);
    auto *spinnerPage = new QWidget(_body);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new BusySpinner(spinnerPage);
    _loadingText = plainLabel(QStringLiteral("Loading bill items\u2026"), spinnerPage);
    _loadingText->setObjectName(QStringLiteral("loadingBillItems"));
    spinnerLayout->addStretch();
    spinnerLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    spinnerLayout->addWidget(_loadingText, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch();
    _body->addWidget(spinnerPage);
    _bodyMessage = plainLabel(QString(), _body);
    _bodyMessage->setObjectName(QStringLiteral("bodyMessage"));
    _bodyMessage->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(_bodyMessage, QStringLiteral("color:@mutedText;"));
    _body->addWidget(_bodyMessage);
    auto *rowsPage = new QWidget(_body);
    auto *rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowModel = new QStandardItemModel(0, ColumnCount, this);
    _rowModel->setHorizontalHeaderLabels({ QString(), QStringLiteral("Batch"), QStringLiteral("Copies") });
    _rows = new QTableView(rowsPage);
    _rows->setObjectName(QStringLiteral("rowList"));
    _rows->setModel(_rowModel);
    StickerRowDelegate::installOn(_rows, NameColumn, CopiesColumn, 70);
    _rows->horizontalHeader()->setSectionResizeMode(TickColumn, QHeaderView::ResizeToContents);
    _rows->setMaximumHeight(380);
    _rows->setAccessibleName(QStringLiteral("Batches"));
    rowsLayout->addWidget(_rows);
    _listFooter = new QWidget(rowsPage);
    auto *footerLayout = new QHBoxLayout(_listFooter);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    auto *selectAll = new QPushButton(QStringLiteral("Select all"), _listFooter);
    selectAll->setObjectName(QStringLiteral("selectAllButton"));
    auto *clearTicks = new QPushButton(QStringLiteral("Clear"), _listFooter);
    clearTicks->setObjectName(QStringLiteral("clearTicksButton"));
    // Only the print button is filled: it is the one the eye should find.
    for (QPushButton *b : { selectAll, clearTicks })
        b->setProperty("variant", QStringLiteral("text"));
    _summary = plainLabel(QString(), _listFooter);
    _summary->setObjectName(QStringLiteral("summary"));
    footerLayout->addWidget(selectAll);
    footerLayout->addWidget(clearTicks);
    footerLayout->addStretch();
    footerLayout->addWidget(_summary);
    rowsLayout->addWidget(_listFooter);
    _body->addWidget(rowsPage);
    _body->setMinimumHeight(160);
    // 620 pixels wide with the margins, whatever the content.
    _body->setFixedWidth(620 - root->contentsMargins().left() - root->contentsMargins().right());
    root->addWidget(_body, 1);

    const auto actions
        = StickerDialogParts::addActions(root, MaterialIcons::Glyph::pictureAsPdf, QStringLiteral("Print"), this);
    _close = actions.close;
    _downloadButton = actions.download;
    _printButton = actions.print;

    // Enter in the fields searches or picks; it must never press a button of the dialog.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(_stockChip, &QPushButton::clicked, this, [this] { _setMode(false); });
    connect(_purchaseChip, &QPushButton::clicked, this, [this] { _setMode(true); });
    connect(_searchCtrl, &QLineEdit::returnPressed, this, &BarcodeReprintDialog::_search);
    connect(_searchButton, &QPushButton::clicked, this, &BarcodeReprintDialog::_search);
    // Either signal drops the listed items and, through `_pickGeneration`, makes an item request
    // still under way outdated.
    connect(_billPicker, &ReprintBillPicker::searchRestarted, this, &BarcodeReprintDialog::_dropBillRows);
    connect(_billPicker, &ReprintBillPicker::cleared, this, &BarcodeReprintDialog::_dropBillRows);
    connect(_billPicker, &ReprintBillPicker::billPicked, this, &BarcodeReprintDialog::_loadBillItems);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        // The ticks are built anew from the listed rows, leaving out those that cannot be ticked.
        // The table does not watch `_ticked`, so it has to be refilled afterwards.
        _ticked.clear();
        for (const QJsonObject &row : std::as_const(_shownRows))
            if (ReprintRows::canTick(row, _kind()))
                _ticked.insert(ReprintRows::rowKey(row, _kind()));
        _fillRowModel();
        _refresh();
    });
    connect(clearTicks, &QPushButton::clicked, this, [this] {
        _ticked.clear();
        _fillRowModel();
        _refresh();
    });
    // The model emits this for changes made in code too, which is why `_filling` is raised around
    // those.
    connect(_rowModel, &QStandardItemModel::itemChanged, this,
        [this](QStandardItem *item) { _onRowItemChanged(item->row(), item->column()); });
    // Ends with `closedResult`, which `showBarcodeReprintDialog` turns into false, whereas
    // accepting gives true.
    connect(_close, &QPushButton::clicked, this, [this] { done(closedResult); });
    connect(_downloadButton, &QPushButton::clicked, this, [this] { _export(true); });
    connect(_printButton, &QPushButton::clicked, this, [this] { _export(false); });
    connect(this, &QDialog::finished, _billPicker, &ReprintBillPicker::cancelPendingSearch);

    setTabOrder(_stockChip, _purchaseChip);
    setTabOrder(_purchaseChip, _searchCtrl);
    setTabOrder(_searchCtrl, _searchButton);
    setTabOrder(_searchButton, _billPicker->field());
    setTabOrder(_billPicker->field(), _billPicker->list());
    setTabOrder(_billPicker->list(), _billPicker->changeButton());
    setTabOrder(_billPicker->changeButton(), _rows);

    // Until this call neither chip is checked and both source bars count as visible; `_refresh`
    // settles them from `_purchases`.
    _refresh();
    _searchCtrl->setFocus();
}

BarcodeReprintDialog::~BarcodeReprintDialog() = default;

// Switches between stock and purchase bills. A click on the chip already picked runs this too, so
// it also clears the rows and, for purchases, starts the bill search over.
void BarcodeReprintDialog::_setMode(bool purchases)
{
    // Raising both counters makes answers requested before the switch outdated. Such an answer
    // returns without resetting its loading flag, so the flags are reset here; otherwise the
    // spinner would stay.
    ++_searchGeneration;
    ++_pickGeneration;
    _loading = false;
    _billItemsLoading = false;
    _purchases = purchases;
    if (!purchases)
        _billPicker->reset();
    // Row keys are built with `_kind()`, so ticks and copies of one source must not survive into
    // the other, where an equal number could mean another row.
    _clearRows();
    _searched = false;
    if (purchases)
        _billPicker->startSearch(QString());
    _fillRowModel();
    _refresh();
    (purchases ? static_cast<QWidget *>(_billPicker->field()) : _searchCtrl)->setFocus();
}

void BarcodeReprintDialog::_search()
{
    const QString text = _searchCtrl->text().trimmed();
    // The trimmed text counts: " a " has size 1 and is turned away before any request starts,
    // leaving the listed rows as they are.
    if (text.size() < 2) {
        showInfo(this, QStringLiteral("Type at least 2 letters to search"));
        return;
    }
    if (_purchases)
        return;
    _loading = true;
    // Enter works even while the button is disabled, so searches can overlap and only the newest
    // may fill the list. If search 3 answers after search 4 was sent, 3 differs from 4 and its
    // rows are dropped; `_loading` stays set for search 4.
    const int generation = ++_searchGeneration;
    _refresh();
    InventoryService()
        .fetchStock(QString(), text)
        .then(
            this,
            [this, generation](const QList<StockBatch> &batches) {
                if (generation != _searchGeneration)
                    return;
                _loading = false;
                QList<QJsonObject> rows;
                for (const StockBatch &b : batches)
                    rows.append(b.json());
                _showRows(rows);
            },
            [this, generation](const ApiException &e) {
                if (generation != _searchGeneration)
                    return;
                // The members behind the table are untouched on failure, so the rows of an earlier
                // search reappear once the spinner goes.
                _loading = false;
                _refresh();
                showError(this, e.message.isEmpty() ? QStringLiteral("Search failed") : e.message);
            });
}

// Makes `rows` the listed rows and ticks those that can be ticked. A repeated stock search
// therefore brings back ticks the user had removed, while copies entered before are kept, since
// `_copies` is not cleared between searches.
void BarcodeReprintDialog::_showRows(const QList<QJsonObject> &rows)
{
    _shownRows = rows;
    _searched = true;
    QSet<int> listed;
    for (const QJsonObject &row : rows) {
        const int key = ReprintRows::rowKey(row, _kind());
        listed.insert(key);
        if (ReprintRows::canTick(row, _kind()))
            _ticked.insert(key);
        // Called for its side effect: a row seen for the first time gets its default count stored,
        // because `totalStickers` and the export read `_copies` directly.
        _copiesText(row);
    }
    // A tick of a row that is no longer listed would be counted and never printed.
    _ticked.intersect(listed);
    _fillRowModel();
    _refresh();
}

// Returns the copies text for a row, storing the default on first use of its key. The text is kept
// as entered and becomes a number only when stickers are counted, so an odd entry is not rewritten
// under the user's hands.
QString BarcodeReprintDialog::_copiesText(const QJsonObject &row)
{
    const int key = ReprintRows::rowKey(row, _kind());
    auto it = _copies.find(key);
    if (it == _copies.end())
        it = _copies.insert(key, QString::number(ReprintRows::defaultCopies(row, _kind())));
    return *it;
}

// Takes the items of a bill off the screen when the picker moves on. The raised counter shuts out
// a late answer, which would not reset `_billItemsLoading`, so that is done here.
void BarcodeReprintDialog::_dropBillRows()
{
    ++_pickGeneration;
    _billItemsLoading = false;
    _clearRows();
    _searched = false;
    _fillRowModel();
    _refresh();
}

void BarcodeReprintDialog::_loadBillItems(const QJsonObject &bill)
{
    // Invoice number and merchant go into the request together, since two merchants can use the
    // same number.
    const QString invoiceNo = Json::textForm(bill.value(QStringLiteral("invoice_no")));
    const QString merchant = Json::textForm(bill.value(QStringLiteral("merchant_name")));
    _billItemsLoading = true;
    // Picking bill B while bill A is still loading raises the counter, so the answer for A no
    // longer matches and cannot replace B's items.
    const int generation = ++_pickGeneration;
    _refresh();
    InventoryService()
        .purchaseBillItems(invoiceNo, merchant)
        .then(
            this,
            [this, generation](const QList<PurchaseBillItem> &items) {
                // A late answer after "Change", another pick or a switch to stock belongs to no picked bill.
                if (generation != _pickGeneration || !_purchases || !_billPicker->pickedBill())
                    return;
                // Cleared before `_showRows`, which keeps existing copies: a key known from an
                // earlier load would otherwise start with its old count instead of the default.
                _clearRows();
                _billItemsLoading = false;
                QList<QJsonObject> rows;
                for (const PurchaseBillItem &item : items)
                    rows.append(item.json());
                _showRows(rows);
                if (rows.isEmpty())
                    showInfo(this, QStringLiteral("This bill has no items"));
            },
            [this, generation](const ApiException &e) {
                if (generation != _pickGeneration)
                    return;
                // Only the flag changes on failure, so the body falls back to what the members
                // held before the pick.
                _billItemsLoading = false;
                _refresh();
                showError(this, e.message.isEmpty() ? QStringLiteral("Could not load bill items") : e.message);
            });
}

// Empties the members only. The table keeps its old cells until the caller runs `_fillRowModel`,
// directly or through `_showRows`.
void BarcodeReprintDialog::_clearRows()
{
    _copies.clear();
    _shownRows.clear();
    _ticked.clear();
}

// Adds up the copies of listed rows that are ticked: with "3" and "5" ticked and "4" unticked the
// sum is 8. It reads `_copies` and not the table, so an edit has to be stored there first.
int BarcodeReprintDialog::totalStickers() const
{
    int total = 0;
    for (const QJsonObject &row : _shownRows) {
        const int key = ReprintRows::rowKey(row, _kind());
        if (_ticked.contains(key))
            total += stickerCount(_copies.value(key), 0);
    }
    return total;
}

// Rebuilds the whole table from `_shownRows`, `_ticked` and `_copies`. Run it after changing any
// of them in code; edits made in the table itself are handled by `_onRowItemChanged` without a
// rebuild.
void BarcodeReprintDialog::_fillRowModel()
{
    // Makes `_onRowItemChanged` ignore whatever the model signals during the rebuild, so only
    // later edits count as changes.
    _filling = true;
    // Removing the rows keeps the header labels, which QStandardItemModel::clear would drop as
    // well.
    _rowModel->removeRows(0, _rowModel->rowCount());
    for (const QJsonObject &row : std::as_const(_shownRows)) {
        const int key = ReprintRows::rowKey(row, _kind());
        const bool tickable = ReprintRows::canTick(row, _kind());
        const bool ticked = tickable && _ticked.contains(key);
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        tick->setEditable(false);
        // The tick cell shows no text, so a screen reader is given the item's name here.
        tick->setAccessibleText(ReprintRows::itemName(row));
        // A row that cannot be ticked stays listed with a disabled box, and its subtitle is
        // coloured further down.
        if (!tickable)
            tick->setFlags(tick->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
        auto *name = new QStandardItem(ReprintRows::itemName(row));
        name->setEditable(false);
        name->setData(ReprintRows::subtitle(row, _kind()), StickerRowDelegate::SubtitleRole);
        if (!tickable)
            name->setData(AppTheme::current().dangerStrong, StickerRowDelegate::SubtitleColorRole);
        // A row without a code carries the badge until an export has stored one and put it into
        // the row.
        name->setData(!ReprintRows::hasCode(row), StickerRowDelegate::NewBadgeRole);
        auto *copies = new QStandardItem(_copiesText(row));
        copies->setTextAlignment(Qt::AlignCenter);
        copies->setToolTip(QStringLiteral("Copies"));
        // Copies can be edited only in ticked rows. `_onRowItemChanged` applies the same rule when
        // a tick changes, so the two places must agree.
        if (!ticked)
            copies->setFlags(copies->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
        for (QStandardItem *item : { tick, name, copies })
            item->setData(key, kRowKeyRole);
        _rowModel->appendRow({ tick, name, copies });
    }
    _rows->resizeRowsToContents();
    _filling = false;
}

// Carries an edit from the table into `_copies` or `_ticked`. It must not call `_fillRowModel`:
// the signal comes from within the item's own change, and a rebuild would delete that item.
void BarcodeReprintDialog::_onRowItemChanged(int row, int column)
{
    if (_filling)
        return;
    QStandardItem *item = _rowModel->item(row, column);
    if (!item)
        return;
    const int key = item->data(kRowKeyRole).toInt();
    if (column == CopiesColumn) {
        _copies[key] = item->text();
    } else if (column == TickColumn) {
        if (item->checkState() == Qt::Checked)
            _ticked.insert(key);
        else
            _ticked.remove(key);
        if (QStandardItem *copies = _rowModel->item(row, CopiesColumn)) {
            // Changing flags emits itemChanged again, so the flag keeps this method from
            // re-entering itself.
            _filling = true;
            const Qt::ItemFlags on = Qt::ItemIsEditable | Qt::ItemIsEnabled;
            // Only the two bits in `on` are switched, so other flags of the cell, such as being
            // selectable, stay as they were.
            copies->setFlags(_ticked.contains(key) ? copies->flags() | on : copies->flags() & ~on);
            _filling = false;
        }
    }
    _refresh();
}

// Brings every widget except the table's cells in line with the members. It keeps no state of its
// own and can be called at any time; code that changes a mode, loading, tick or export member has
// to call it afterwards.
void BarcodeReprintDialog::_refresh()
{
    _stockChip->setChecked(!_purchases);
    _purchaseChip->setChecked(_purchases);
    _stockBar->setVisible(!_purchases);
    _billPicker->setVisible(_purchases);

    _searchButton->setEnabled(!_loading);
    _searchSpinner->setVisible(_loading);
    // Loading is tested first, so rows still held from before stay hidden behind the spinner while
    // a request runs.
    if (_loading || _billItemsLoading) {
        _body->setCurrentIndex(SpinnerPage);
        // The text speaks of bill items, so a stock search shows the spinner alone.
        _loadingText->setVisible(_billItemsLoading);
    } else if (_searched && !_shownRows.isEmpty()) {
        _body->setCurrentIndex(RowsPage);
    } else {
        _body->setCurrentIndex(MessagePage);
        // `_searched` separates a request that found nothing from a list nobody has asked for yet;
        // both have no rows.
        if (_searched)
            _bodyMessage->setText(_purchases && _billPicker->pickedBill() ? QStringLiteral("This bill has no items")
                                                                          : QStringLiteral("No stock found"));
        else
            _bodyMessage->setText(_purchases ? QStringLiteral("Pick a purchase bill above to list its items")
                                             : QStringLiteral("Search above to list batches"));
    }
    // Two ticked rows with 3 and 5 copies read as 2 batches and 8 stickers. The set's size is a
    // fair count only because `_showRows` removes ticks of unlisted rows.
    const int k = static_cast<int>(_ticked.size());
    _summary->setText(QString::number(k) + QStringLiteral(" batch(es) \u2022 ") + QString::number(totalStickers())
        + QStringLiteral(" sticker(s)"));

    // While either output runs, closing and both export buttons are blocked, and `_endExport` is
    // what releases them.
    const bool busy = _printing || _downloading;
    _close->setEnabled(!busy);
    _downloadButton->setEnabled(!busy && !_ticked.isEmpty());
    _printButton->setEnabled(!busy && !_ticked.isEmpty());
    _downloadButton->setText(_downloading ? QStringLiteral("Preparing\u2026") : QStringLiteral("Download PDF"));
    _printButton->setText(_printing ? QStringLiteral("Preparing\u2026") : QStringLiteral("Print"));
}

// Plans the labels for the ticked rows, has new codes stored if the plan contains any, and passes
// on to `_finishExport`. Labels with new codes are output only after the codes were saved, so no
// sticker carries a code that is not stored.
void BarcodeReprintDialog::_export(bool download)
{
    if (_printing || _downloading)
        return;
    // Gathered by walking `_shownRows`, because a QSet has no fixed order; `chosen` thus follows
    // the list.
    QList<QJsonObject> chosen;
    for (const QJsonObject &row : std::as_const(_shownRows))
        if (_ticked.contains(ReprintRows::rowKey(row, _kind())))
            chosen.append(row);
    if (chosen.isEmpty()) {
        showInfo(this, QStringLiteral("Tick at least one batch to export"));
        return;
    }
    const ReprintPlan plan = ReprintPlan::of(chosen, _kind(), _copies, AppContext::instance().auth().pharmacyId(),
        download ? QStringLiteral("PDF download failed") : QStringLiteral("Print failed"));
    // No busy flag is set yet, so returning here leaves nothing to undo.
    if (plan.error) {
        showError(this, *plan.error);
        return;
    }
    // References suffice here: the lambdas below capture the lists by value, and those copies
    // outlive `plan`.
    const QList<StickerLabel> &labels = plan.labels;
    const QList<BarcodeAssignment> &noted = plan.newCodes;

    if (noted.isEmpty()) {
        (download ? _downloading : _printing) = true;
        _refresh();
        _finishExport(download, labels);
        return;
    }
    const QByteArray request = StickerDialogParts::codesRequest(noted);
    // Kept as a function because it runs either at once or after the user agrees to send again.
    // The busy flag is set inside it, so declining needs no clean-up.
    const auto send = [this, download, labels, noted, request] {
        (download ? _downloading : _printing) = true;
        _refresh();
        _sender->send(
            request, [noted] { return InventoryService().saveBarcodes(noted); },
            { .done =
                    [this, download, labels, noted](const QJsonObject &) {
                        // The stored codes go into their rows, so the next export prints them and stores nothing
                        // again.
                        for (const BarcodeAssignment &code : noted) {
                            // A code for purchase 7 goes into the listed rows with purchase_id 7
                            // that have none; a row with a code keeps it.
                            for (QJsonObject &row : _shownRows)
                                if (Json::toInt(row.value(QStringLiteral("purchase_id"))) == code.purchaseId
                                    && !ReprintRows::hasCode(row))
                                    row.insert(QStringLiteral("barcode"), code.barcode);
                        }
                        // Happens before the output starts, so the table shows the stored codes
                        // even if printing or saving then fails.
                        _fillRowModel();
                        _finishExport(download, labels);
                    },
                .refused =
                    [this](const ApiException &e) {
                        showError(this,
                            e.message.isEmpty() ? QStringLiteral("Could not save new codes \u2014 try again")
                                                : e.message);
                        // Releases the buttons but leaves rows, ticks and copies alone, so the
                        // export can be tried again as it was set up.
                        _endExport();
                    },
                .unknown = [this] { _endExport(); } },
            WriteSender::Resend::AlreadyAsked);
    };
    // The question about sending again is settled here, which is why `send` passes AlreadyAsked.
    if (!_sender->wouldAsk(request)) {
        send();
        return;
    }
    _sender->askSendAgain().then(this, [send](bool again) {
        if (again)
            send();
    });
}

// Runs the print or download and reports its outcome. A download leaves the dialog open for
// further exports, while an answered print dialog accepts this one; an empty outcome only releases
// the buttons.
void BarcodeReprintDialog::_finishExport(bool download, const QList<StickerLabel> &labels)
{
    // Taken as text now, because the closing callback may run when `labels` no longer exists.
    const QString n = QString::number(labels.size());
    StickerDialogParts::runOutput(
        this,
        [this, download, &labels] {
            // The download's result is at hand when the call returns, so it is wrapped in a
            // resolved future to match the type printing gives.
            return download ? Future<bool>::resolved(downloadStickersPdf(this, labels)) : printStickers(this, labels);
        },
        download ? QStringLiteral("PDF download failed") : QStringLiteral("Print failed"),
        [this, download, n](std::optional<bool> done) {
            if (download) {
                if (done.value_or(false))
                    showSuccess(this, n + QStringLiteral(" sticker(s) downloaded as PDF"));
            } else if (done) {
                // Cancelled or not, the print dialog has been answered: the codes are stored, the caller
                // reloads. Only a sheet that went to the printer (drawn for it) is reported as sent.
                if (*done)
                    showSuccess(this, n + QStringLiteral(" sticker(s) sent to printer"));
                _endExport();
                accept();
                return;
            }
            _endExport();
        });
}

// Each path that set `_printing` or `_downloading` has to end here, or the dialog's buttons stay
// disabled.
void BarcodeReprintDialog::_endExport()
{
    _printing = false;
    _downloading = false;
    _refresh();
}

// Opens the dialog and returns at once. The future gives true after an answered print dialog,
// false for `closedResult`, and no value for other results. A download does not change this, even
// if it stored codes: closing afterwards still gives false.
Future<std::optional<bool>> showBarcodeReprintDialog(QWidget *parent)
{
    Future<std::optional<bool>> result;
    auto *dialog = new BarcodeReprintDialog(parent);
    // Nobody keeps the pointer after this function returns, so the dialog deletes itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [result](int code) mutable {
        if (code == QDialog::Accepted)
            result.resolve(true);
        else if (code == BarcodeReprintDialog::closedResult)
            result.resolve(false);
        else
            result.resolve(std::nullopt);
    });
    // Connected before opening, so no result can be missed; the lambda's copy of `result` resolves
    // the future handed to the caller.
    dialog->open();
    return result;
}
