/*
 * Shows the stock list with a search, filter chips and actions for each row. load() fetches the
 * batches, has them laid out off the window's thread and gives them to the model; _refresh then
 * chooses the page from _loading, _error and the model's counts. Search and chips go to the model
 * and then to _refresh, without a new load. The dialogs opened here return a future, and
 * _reloadOnTrue loads again when it gives true. _generation numbers the loads, so a late answer to
 * an older one is dropped.
 */
#include "stock_panel.h"

#include "rate_revision_dialog.h"
#include "stock_adjust_dialog.h"
#include "stock_count_dialog.h"
#include "stock_edit_dialog.h"
#include "stock_merge_dialog.h"
#include "stock_sticker_hooks.h"
#include "stock_table_delegate.h"
#include "stock_table_model.h"

#include "inventory_service.h"
#include "material_icons.h"
#include "sticker_code.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "choice_chip.h"
#include "clock.h"
#include "full_width_table.h"
#include "json_read.h"
#include "material_icons.h"
#include "off_thread.h"
#include "platform.h"
#include "retry_bar.h"
#include "toast.h"
#include "write_sender.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

QPushButton *outlined(const QString &text, char32_t glyph, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty("variant", QStringLiteral("outlined"));
    b->setIcon(MaterialIcons::icon(glyph, AppTheme::current().primary, 18));
    return b;
}

// The format is set before the text because a QLabel otherwise guesses, and would render text that
// looks like markup. The error page shows messages from failed calls through such a label.
QLabel *plainLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(name);
    return l;
}

} // namespace

// Widgets, model and connections come first and load() last, because load() calls _refresh at
// once, and that touches the title, the buttons, the retry bar, the pages and the table.
StockPanel::StockPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stockPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    auto *titleRow = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    titles->setSpacing(0);
    _title = plainLabel(tr("Stock (0)"), QStringLiteral("stockTitle"), this);
    _title->setProperty("heading", "list");
    titles->addWidget(_title);
    QLabel *subtitle = plainLabel(tr("Current quantity + expiry per batch"), QStringLiteral("stockSubtitle"), this);
    AppTheme::setSheet(subtitle, QStringLiteral("color: @mutedText; font-size: 12px;"));
    titles->addWidget(subtitle);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    _refreshButton = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        tr("Refresh stock"), QStringLiteral("stockRefresh"), this);
    // Reached with Tab but not focused by a click, so a refresh with the mouse leaves the cursor
    // in the search field.
    _refreshButton->setFocusPolicy(Qt::TabFocus);
    connect(_refreshButton, &QToolButton::clicked, this, &StockPanel::load);
    titleRow->addWidget(_refreshButton);
    QPushButton *merge = outlined(tr("Merge"), MaterialIcons::Glyph::mergeType, QStringLiteral("mergeButton"), this);
    QPushButton *revise
        = outlined(tr("Revise MRP"), MaterialIcons::Glyph::localOffer, QStringLiteral("reviseMrpButton"), this);
    _barcodes = outlined(tr("Barcodes"), MaterialIcons::Glyph::viewWeek, QStringLiteral("barcodesButton"), this);
    titleRow->addWidget(merge);
    titleRow->addWidget(revise);
    titleRow->addWidget(_barcodes);
    layout->addLayout(titleRow);
    connect(merge, &QPushButton::clicked, this, [this] { _reloadOnTrue(showStockMergeDialog(this)); });
    connect(revise, &QPushButton::clicked, this, [this] { _reloadOnTrue(showRateRevisionDialog(this)); });
    // The hook is looked up at the click, since it may not be set. _refresh disables the button in
    // that case.
    connect(_barcodes, &QPushButton::clicked, this, [this] {
        if (const auto &open = stockStickerHooks().openReprintDialog)
            _reloadOnTrue(open(this));
    });

    auto *searchRow = new QHBoxLayout();
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("stockSearch"));
    _search->setPlaceholderText(tr("Search name or batch…"));
    _search->setAccessibleName(tr("Search stock"));
    _search->setClearButtonEnabled(true);
    _search->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::search, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    _search->installEventFilter(this);
    searchRow->addWidget(_search, 1);
    auto *chips = new QButtonGroup(this);
    chips->setExclusive(true);
    const std::array<QString, 4> chipTexts { tr("All"), tr("Low"), tr("Out"), tr("Expiring") };
    const std::array<QString, 4> chipNames { QStringLiteral("chipAll"), QStringLiteral("chipLow"),
        QStringLiteral("chipOut"), QStringLiteral("chipExpiring") };
    // The index is at once the position in both arrays, the button's id and, by cast, the
    // StockRules::Filter value. Reordering the texts alone would make a chip apply another chip's
    // filter.
    for (int i = 0; i < 4; ++i) {
        auto *chip = new ChoiceChip(chipTexts[i], this);
        chip->setObjectName(chipNames[i]);
        chip->setProperty("filter", true);
        chips->addButton(chip, i);
        searchRow->addWidget(chip);
        _chips[i] = chip;
        connect(chip, &QPushButton::clicked, this, [this, i] { _setFilter(StockRules::Filter(i)); });
    }
    // setChecked emits no clicked signal, so this only marks the chip and does not run _setFilter.
    _chips[0]->setChecked(true);
    layout->addLayout(searchRow);

    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("stockBody"));
    // As the first page added it is the one a QStackedWidget shows at the start. _refresh finds it
    // as the spinner's parent, so the spinner must stay a direct child of this page.
    auto *loadingPage = new QWidget(_body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    _spinner = new BusySpinner(loadingPage);
    _spinner->setObjectName(QStringLiteral("stockSpinner"));
    _spinner->setAccessibleName(tr("Loading stock"));
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(_spinner, 0, Qt::AlignHCenter);
    loadingLayout->addStretch(2);
    _body->addWidget(loadingPage);

    _errorPage = new QWidget(_body);
    auto *errorLayout = new QVBoxLayout(_errorPage);
    auto *errorIcon = new QLabel(_errorPage);
    errorIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, AppTheme::current().error, 40));
    _errorText = plainLabel(QString(), QStringLiteral("stockError"), _errorPage);
    _errorText->setProperty("tone", "danger");
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setWordWrap(true);
    auto *retry = new QPushButton(tr("Retry"), _errorPage);
    retry->setObjectName(QStringLiteral("stockRetry"));
    connect(retry, &QPushButton::clicked, this, &StockPanel::load);
    errorLayout->addStretch(1);
    errorLayout->addWidget(errorIcon, 0, Qt::AlignHCenter);
    errorLayout->addWidget(_errorText);
    errorLayout->addWidget(retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(2);
    _body->addWidget(_errorPage);

    _emptyPage = new QWidget(_body);
    auto *emptyLayout = new QVBoxLayout(_emptyPage);
    auto *emptyCard = new QFrame(_emptyPage);
    emptyCard->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(emptyCard);
    QLabel *emptyText = plainLabel(tr("No stock found"), QStringLiteral("stockEmpty"), emptyCard);
    emptyText->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(emptyText, QStringLiteral("color: @mutedText; padding: 24px;"));
    cardLayout->addWidget(emptyText);
    emptyLayout->addWidget(emptyCard);
    emptyLayout->addStretch(1);
    _body->addWidget(_emptyPage);

    _model = new StockTableModel(this);
    _table = new FullWidthTable(_body);
    _table->setObjectName(QStringLiteral("stockTable"));
    _table->setColumns(
        { tr("Medicine"), tr("Batch"), tr("Exp"), tr("MRP"), tr("Qty"), QString() }, { 4, 2, 2, 2, 2, 1 }, { 3, 4 });
    _table->setSourceModel(_model);
    _table->setElidedColumns({ StockTableModel::medicine });
    _table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Font and colour have to be in the model before the first load(), which reads them back for
    // the layout done off the window's thread.
    _model->setBaseFont(_table->font());
    _model->setNormalColor(
        AppTheme::current().mode == ThemeMode::dark ? AppTheme::current().onSurface : AppTheme::current().strongText);
    QTableView *view = _table->view();
    auto *cells = new StockTableDelegate(
        view, StockTableModel::actions, { 3, 4 }, { { MaterialIcons::Glyph::moreVert, QColor() } });
    cells->setElidedColumns({ StockTableModel::medicine });
    view->setItemDelegate(cells);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTabKeyNavigation(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    // Only a click in the actions column opens the menu; elsewhere a click just selects the row.
    connect(view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == StockTableModel::actions)
            openRowMenu(index.row());
    });
    // A right click works in every column. The position is in viewport coordinates, as indexAt
    // expects, and the blank area below the rows gives an invalid index and no menu.
    connect(view, &QTableView::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        const QModelIndex index = view->indexAt(pos);
        if (index.isValid())
            openRowMenu(index.row());
    });
    _body->addWidget(_table);
    _retryBar = new RetryBar(this);
    connect(_retryBar, &RetryBar::retryRequested, this, &StockPanel::load);
    layout->addWidget(_retryBar);
    layout->addWidget(_body, 1);

    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        _model->setSearch(text);
        _refresh();
    });
    // Giving focus to the panel puts the cursor in the search field.
    setFocusProxy(_search);
    load();
}

StockPanel::~StockPanel() = default;

// Each call takes a new number, and its callbacks act only while that number is current. If load 5
// starts while load 4 is under way, the answer to 4 finds 5 in _generation and returns, leaving
// _loading and the rows to load 5. The old error is cleared first, so a message from the last
// attempt does not outlive a new one.
void StockPanel::load()
{
    const int generation = ++_generation;
    _loading = true;
    _error.reset();
    _refresh();
    const QPointer<StockPanel> self(this);
    InventoryService().fetchStock().then(
        this,
        [this, generation](const QList<StockBatch> &batches) {
            if (generation != _generation)
                return;
            // A hundred thousand batches take longer than a frame to lay
            // out and measure: prepared away from the window, shown in one
            // reset.
            using Prepared = std::shared_ptr<StockTableModel::Prepared>;
            // The captures are evaluated here on the window's thread. The work itself uses only
            // these copies and touches neither the model nor any member.
            OffThread::run<Prepared>([batches, now = Platform::clock().now(), normal = _model->normalColor(),
                                         font = _model->baseFont()] {
                return StockTableModel::prepare(batches, now, normal, font);
            }).then(this, [this, generation](const Prepared &prepared) {
                // Checked a second time because another load may have started while the rows were
                // being prepared.
                if (generation != _generation)
                    return;
                _model->setPrepared(std::move(*prepared));
                // The list shown before is freed away from the window too.
                OffThread::discard(std::move(*prepared));
                // _loading must fall before _refresh, which would otherwise keep the spinner page.
                // loaded() comes last, so a listener finds the final page in place.
                _loading = false;
                _refresh();
                emit loaded();
            });
        },
        [this, generation](const ApiException &e) {
            if (generation != _generation)
                return;
            // The model is not touched on failure, so rows from an earlier load remain and
            // _refresh can decide between the retry bar and the error page.
            _error = e.message.isEmpty() ? tr("Failed to load stock") : e.message;
            _loading = false;
            _refresh();
            emit loaded();
        });
}

// Brings the title, buttons and page in line with the current state, so it must run after each
// change to _loading, _error or the model. Loading wins over all else, then an error with nothing
// loaded, then no matching rows, then the table. With 200 batches loaded and a search that matches
// none, the title still says 200 while the empty page shows.
void StockPanel::_refresh()
{
    _title->setText(tr("Stock (%1)").arg(_model->loadedCount()));
    _refreshButton->setEnabled(!_loading);
    _barcodes->setEnabled(bool(stockStickerHooks().openReprintDialog));
    _barcodes->setToolTip(_barcodes->isEnabled() ? QString() : tr("Sticker printing is not available"));
    // A failed reload keeps the stock shown, with its message above it.
    const bool anyLoaded = _model->loadedCount() > 0;
    // The bar needs loaded rows and the error page needs none, so a message appears in just one of
    // the two.
    _retryBar->setMessage(!_loading && _error && anyLoaded ? _error : std::nullopt);
    QWidget *page = _table;
    if (_loading)
        page = _spinner->parentWidget();
    else if (_error && !anyLoaded) {
        _errorText->setText(*_error);
        page = _errorPage;
    } else if (_model->rowCount() == 0)
        page = _emptyPage;
    if (_body->currentWidget() != page) {
        // Asked before the switch, since hiding the table takes its focus away. Without the
        // hand-over to the search field, keyboard users would be left nowhere when the table makes
        // way for another page.
        const bool tableHadFocus = _table->view()->hasFocus();
        _body->setCurrentWidget(page);
        if (tableHadFocus && page != _table)
            _search->setFocus();
    }
}

void StockPanel::_setFilter(StockRules::Filter filter)
{
    _chips[int(filter)]->setChecked(true);
    _model->setFilter(filter);
    _refresh();
}

// The dialogs answer long after this returns. False, as after a cancel, leaves the list and its
// scroll position alone.
void StockPanel::_reloadOnTrue(Future<bool> result)
{
    result.then(this, [this](const bool &changed) {
        if (changed)
            load();
    });
}

void StockPanel::openRowMenu(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // A copy, because the actions run later. By then a load may have replaced the rows, and the
    // same row number could mean another batch.
    const StockBatch batch = _model->batchAt(row);
    QTableView *view = _table->view();
    // Marks the row the menu belongs to, also when a click on another row or a right click opened
    // it.
    view->setCurrentIndex(view->model()->index(row, 0));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("stockRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Actions"));
    const QColor iconColor = palette().color(QPalette::Text);
    menu->addAction(MaterialIcons::icon(MaterialIcons::Glyph::edit, iconColor, 18), tr("Edit details"), this,
        [this, batch] { _reloadOnTrue(showStockEditDialog(this, batch)); });
    menu->addAction(MaterialIcons::icon(MaterialIcons::Glyph::viewWeek, iconColor, 18), tr("Reprint barcode"), this,
        [this, batch] { quickReprint(batch); });
    menu->addAction(MaterialIcons::icon(MaterialIcons::Glyph::tune, iconColor, 18), tr("Adjust stock"), this,
        [this, batch] { _reloadOnTrue(showStockAdjustDialog(this, batch)); });
    menu->addAction(MaterialIcons::icon(MaterialIcons::Glyph::factCheck, iconColor, 18), tr("Stock count"), this,
        [this, batch] { _reloadOnTrue(showStockCountDialog(this, batch)); });
    // The menu opens under the row's actions cell, however it was called up. popup() returns at
    // once, and the first action is made active so that Enter and the arrow keys work straight
    // away.
    const QRect cell = view->visualRect(view->model()->index(row, StockTableModel::actions));
    menu->popup(view->viewport()->mapToGlobal(cell.bottomLeft()));
    menu->setActiveAction(menu->actions().value(0));
}

// A batch that already has a barcode is printed at once. A blank one first gets a code made from
// the pharmacy and purchase ids, and printing waits until that code is reported saved. When the
// outcome of the save is unknown, the list is loaded again and nothing is printed.
void StockPanel::quickReprint(const StockBatch &batch)
{
    if (!stockStickerHooks().printBatch) {
        showError(this, tr("Reprint failed"));
        return;
    }
    const int purchaseId = batch.purchaseId();
    // The new code is both built from the purchase id and saved under it, so ids below 1 are
    // refused before either path.
    if (purchaseId < 1) {
        showError(this, tr("No purchase link — open Edit to fix this batch"));
        return;
    }
    if (!batch.barcode().trimmed().isEmpty()) {
        _printSticker(batch, batch.barcode());
        return;
    }
    QString why;
    const std::optional<int> pharmacy = AppContext::instance().auth().pharmacyId();
    const std::optional<QString> code = stickerCode(pharmacy, purchaseId, &why);
    if (!code) {
        showError(this, why.isEmpty() ? tr("Reprint failed") : why);
        return;
    }
    // Made on first need and then kept, so later reprints go through the same sender.
    if (!_codeSender)
        _codeSender = new WriteSender(this,
            { tr("the sticker code"), tr("saved"), tr("the stock list"), tr("printing"), tr("Could not save code") });
    const QList<BarcodeAssignment> codes { { purchaseId, *code } };
    // For purchase 42 the request text is "42=" followed by the code. The code is also captured
    // and handed on by itself, because the copied batch still has its blank barcode.
    _codeSender->send(QByteArray::number(purchaseId) + '=' + code->toUtf8(),
        [codes] { return InventoryService().saveBarcodes(codes); },
        { .done =
                [this, batch, code = *code](const QJsonObject &) {
                    // The row shows its new code once the list is back.
                    load();
                    _printSticker(batch, code);
                },
            .unknown = [this] { load(); } });
}

// printBatch must be set; quickReprint checks that before either path leads here. The success
// handler is left empty, so only a failure is reported by the panel.
void StockPanel::_printSticker(const StockBatch &batch, const QString &code)
{
    stockStickerHooks().printBatch(this, batch, code).then(this, {}, [this](const ApiException &e) {
        showError(this, e.message.isEmpty() ? tr("Reprint failed") : e.message);
    });
}

// Joins the search field and the table for the keyboard: Down leads from the search into the rows,
// and Up from the first row leads back. Down is taken only while the table page shows with rows in
// it, since focus would otherwise go to a hidden view. Keys not handled here go on to the widget.
bool StockPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QTableView *view = _table->view();
        if (watched == _search && key->key() == Qt::Key_Down && _body->currentWidget() == _table
            && _model->rowCount() > 0) {
            view->setFocus();
            // A current row from before is kept; only without one does the first row become
            // current.
            if (!view->currentIndex().isValid())
                view->setCurrentIndex(view->model()->index(0, 0));
            return true;
        }
        if (watched == view) {
            // The row is -1 when nothing is current. Enter then opens the menu of the first row,
            // openRowMenu ignores the call if there are no rows, and Up counts as being at the
            // top.
            const int row = view->currentIndex().row();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu) {
                openRowMenu(row < 0 ? 0 : row);
                return true;
            }
            if (key->key() == Qt::Key_Up && row <= 0) {
                _search->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The constructor has already loaded, so the first show does not load again. Spontaneous shows
// come from the window system, such as restoring a minimized window, and are no return from
// another tab. A load still under way is left to finish.
void StockPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _table->view()->viewport()->update();
    // A return or a count made on another tab changes the quantities: they
    // are read again each time the stock comes back.
    if (_shownBefore && !event->spontaneous() && !_loading)
        load();
    _shownBefore = true;
}
