/*
 * Shows the batches that expire within a chosen number of days, with their count, quantity and
 * value at risk. Choosing a window starts `_load`, whose answer fills the model, and `_refresh`
 * then derives the figures and the visible page from `_loading`, `_error` and the model.
 * `_generation` ties each answer to its request, so a late one cannot overwrite a newer choice.
 * Row actions come from a mouse click or a keyboard menu, meet in `_runAction` and show a message;
 * the dialog itself writes no stock.
 */
#include "expiry_dashboard_dialog.h"
#include "formats.h"

#include "expiry_rules.h"
#include "expiry_table_model.h"
#include "stock_dialog_parts.h"
#include "stock_rules.h"
#include "stock_table_delegate.h"

#include "inventory_service.h"
#include "material_icons.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "choice_chip.h"
#include "clock.h"
#include "full_width_table.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "platform.h"
#include "toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace
{

// One entry per column, in the order of the headings given to `setColumns`; a new column needs its
// entry here as well.
constexpr std::array<int, 8> kFlexes { 4, 2, 2, 2, 2, 2, 2, 3 };

// An action is known everywhere by its position in `kActions`: the painted glyphs, the hit test,
// the menu and `_runAction` all use that index, so reordering the array moves them together.
struct RowAction {
    char32_t glyph;
    /// The theme role of its colour, read when it is drawn.
    const char *tone;
    // Serves as the tooltip over the glyph and as the text of the menu entry; translated when
    // used.
    const char *tip;
    const char *toast;

    QColor color() const { return AppTheme::role(AppTheme::current(), QString::fromLatin1(tone)); }
};

const std::array<RowAction, 3> kActions { {
    { MaterialIcons::Glyph::localOffer, "primary", "Mark for discount", "Discount marking — integrate with POS later" },
    { MaterialIcons::Glyph::assignmentReturn, "info", "Return to supplier", "Return to supplier — opens Returns tab" },
    { MaterialIcons::Glyph::deleteForever, "error", "Write-off (expiry)",
        "Write-off — opens Adjust dialog with Expiry reason" },
} };

// Builds one figure card and hands its number label back through `figure`, so that `_refresh` can
// write to it later.
QWidget *summaryCard(
    char32_t glyph, const char *tone, const QString &caption, QLabel **figure, const QString &name, QWidget *parent)
{
    const QColor color = AppTheme::role(AppTheme::current(), QString::fromLatin1(tone));
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *layout = new QVBoxLayout(card);
    auto *icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::pixmap(glyph, color, 24));
    layout->addWidget(icon);
    *figure = StockDialogParts::label(QStringLiteral("0"), name, card);
    // The tone serves twice: as a looked-up colour for the icon and as a role name in the sheet,
    // so "warning" becomes "color: @warning;".
    AppTheme::setSheet(
        *figure, QStringLiteral("font-size: 22px; font-weight: 700; color: @%1;").arg(QLatin1String(tone)));
    layout->addWidget(*figure);
    QLabel *label = StockDialogParts::label(caption, QString(), card);
    AppTheme::setSheet(label, QStringLiteral("color: @mutedText; font-size: 12px;"));
    layout->addWidget(label);
    return card;
}

} // namespace

// Everything that `_refresh` touches, meaning the figures, the chips, the body and the model, is
// built before `chooseWindow` at the end starts the first load.
ExpiryDashboardDialog::ExpiryDashboardDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("expiryDashboardDialog"));
    setWindowTitle(tr("Expiry Dashboard"));
    auto *outer = new QVBoxLayout(this);
    auto *content = new QWidget(this);
    content->setMinimumWidth(720);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 1);

    auto *cards = new QHBoxLayout();
    cards->addWidget(summaryCard(MaterialIcons::Glyph::medication, "primary", tr("Batches"), &_batchesFigure,
                         QStringLiteral("cardBatches"), content),
        1);
    cards->addWidget(summaryCard(MaterialIcons::Glyph::inventory, "primary", tr("Total Qty"), &_qtyFigure,
                         QStringLiteral("cardTotalQty"), content),
        1);
    cards->addWidget(summaryCard(MaterialIcons::Glyph::currencyRupee, "warning", tr("Value at Risk"), &_valueFigure,
                         QStringLiteral("cardValueAtRisk"), content),
        1);
    layout->addLayout(cards);

    auto *chipRow = new QHBoxLayout();
    chipRow->addWidget(StockDialogParts::label(tr("Show expiring within: "), QString(), content));
    for (size_t i = 0; i < windows.size(); ++i) {
        auto *chip = new ChoiceChip(tr("%1 days").arg(windows[i]), content);
        chip->setObjectName(QStringLiteral("window%1").arg(windows[i]));
        chip->setProperty("filter", true);
        // Copied so that each chip's handler keeps its own number of days after the loop has moved
        // on.
        const int days = windows[i];
        connect(chip, &QPushButton::clicked, this, [this, days] { chooseWindow(days); });
        chipRow->addWidget(chip);
        _chips[i] = chip;
    }
    chipRow->addStretch(1);
    layout->addLayout(chipRow);

    _body = new LoadStateView(content);
    _body->spinner()->setObjectName(QStringLiteral("expirySpinner"));
    _body->setErrorObjectName(QStringLiteral("expiryError"));
    connect(_body, &LoadStateView::retryRequested, this, [this] { _load(); });
    auto *emptyCard = new QFrame(_body);
    emptyCard->setProperty("card", true);
    auto *emptyLayout = new QVBoxLayout(emptyCard);
    QLabel *empty = StockDialogParts::label(tr("No near-expiry batches"), QStringLiteral("expiryEmpty"), emptyCard);
    empty->setAlignment(Qt::AlignCenter);
    AppTheme::setSheet(empty, QStringLiteral("color: @mutedText; padding: 24px;"));
    emptyLayout->addWidget(empty);
    emptyLayout->addStretch(1);
    _body->setEmptyPage(emptyCard);

    _model = new ExpiryTableModel(this);
    _table = new FullWidthTable(_body);
    _table->setObjectName(QStringLiteral("expiryTable"));
    // The same set goes to the table and to the cell delegate, so both treat the same columns as
    // numbers.
    const QSet<int> numbers { ExpiryTableModel::daysLeft, ExpiryTableModel::qty, ExpiryTableModel::mrp,
        ExpiryTableModel::value };
    // The headings must follow the column order of `ExpiryTableModel`, because the model's column
    // constants are used for hit tests and eliding.
    _table->setColumns({ tr("Medicine"), tr("Batch"), tr("Expiry"), tr("Days Left"), tr("Qty"), tr("MRP"), tr("Value"),
                           tr("Actions") },
        QList<int>(kFlexes.begin(), kFlexes.end()), numbers);
    // A long name gives way ("…", whole in its tooltip) before any figure
    // or the actions would need a sideways scroll.
    _table->setElidedColumns({ ExpiryTableModel::medicine });
    _table->setSourceModel(_model);
    _table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _model->setBaseFont(_table->font());
    _model->setNormalColor(
        AppTheme::current().mode == ThemeMode::dark ? AppTheme::current().onSurface : AppTheme::current().strongText);
    QTableView *view = _table->view();
    QList<StockTableDelegate::Action> glyphs;
    // Appended in the order of `kActions`, so the index the delegate reports for a glyph can be
    // used directly in that array.
    for (const RowAction &a : kActions)
        glyphs.append({ a.glyph, a.color() });
    auto *cells = new StockTableDelegate(view, ExpiryTableModel::actions, numbers, glyphs);
    // Repeats the table's setting for the delegate that paints the cells; change both together.
    cells->setElidedColumns({ ExpiryTableModel::medicine });
    view->setItemDelegate(cells);
    view->setFocusPolicy(Qt::StrongFocus);
    // Tab then leaves the table for the next control and does not step from cell to cell; the
    // arrow keys still move between the rows.
    view->setTabKeyNavigation(false);
    view->setMouseTracking(true);
    // Two filters are needed because key presses arrive at the view, while mouse and tooltip
    // events arrive at its viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    _body->setContent(_table);
    layout->addWidget(_body, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    // Room for every column beside a name at the counter's screens; the
    // screen fit takes it down to what a smaller screen has.
    resize(1100, 600);
    // Starts the first load and checks the matching chip; the focus on the next line goes by
    // position, so it must be kept in step with the order of `windows`.
    chooseWindow(90);
    _chips[2]->setFocus();
}

ExpiryDashboardDialog::~ExpiryDashboardDialog() = default;

// A click on the chip already chosen also comes here: it stays checked and the list is read again.
// A value that is not in `windows` would still load, but with no chip checked.
void ExpiryDashboardDialog::chooseWindow(int days)
{
    _days = days;
    for (size_t i = 0; i < windows.size(); ++i)
        _chips[i]->setChecked(windows[i] == days);
    _load();
}

void ExpiryDashboardDialog::_load()
{
    // If the counter goes to 5 here and another window is chosen before the answer comes, it goes
    // to 6, and the answer carrying 5 is dropped whether it succeeded or failed.
    const int generation = ++_generation;
    const int days = _days;
    // An error from an earlier load may still be set, but `_refresh` tests `_loading` first, so
    // Retry shows the spinner at once.
    _loading = true;
    _refresh();
    InventoryService()
        .fetchStock(QStringLiteral("expiring"), QString(), days)
        .then(
            this,
            [this, generation, days](const QList<StockBatch> &batches) {
                if (generation != _generation)
                    return; // a newer window was chosen; its answer sets the list
                // The answer is filtered again for the window by the local clock, and the same
                // clock is handed to the model. The model must be filled before `_refresh`, which
                // adds up its batches.
                _model->setBatches(
                    ExpiryRules::withinWindow(batches, Platform::clock().now(), days), Platform::clock().now());
                _loading = false;
                _error.reset();
                _refresh();
            },
            [this, generation](const ApiException &e) {
                if (generation != _generation)
                    return;
                _loading = false;
                // What failed to read is not "no batches": no figures, the failure and Retry.
                _error = e.message.isEmpty() ? tr("Failed to load stock") : e.message;
                _refresh();
            });
}

// The order of the tests is the rule: loading hides an old error, and an error hides old batches.
// While loading, the figures keep their last values.
void ExpiryDashboardDialog::_refresh()
{
    if (_loading) {
        _body->showLoading();
        return;
    }
    if (_error) {
        for (QLabel *figure : { _batchesFigure, _qtyFigure, _valueFigure })
            figure->setText(QStringLiteral("—"));
        _body->showError(*_error);
        return;
    }
    const QList<StockBatch> &batches = _model->batches();
    // Summed in 64 bits, since two quantities of 2,000,000,000 already pass the int limit of
    // 2,147,483,647.
    qint64 qty = 0;
    double risk = 0;
    for (const StockBatch &b : batches) {
        qty += b.currentQuantity();
        risk += ExpiryRules::valueAtRisk(b);
    }
    _batchesFigure->setText(QString::number(batches.size()));
    _qtyFigure->setText(QString::number(qty));
    _valueFigure->setText(fmtAmount(risk));
    if (batches.isEmpty())
        _body->showEmpty();
    else
        _body->showContent();
}

void ExpiryDashboardDialog::_runAction(int action)
{
    // A click in the actions cell may hit no glyph and bring a negative index, which is ignored.
    // The size is cast to int so that -1 is compared as a signed number.
    if (action >= 0 && action < int(kActions.size()))
        showInfo(this, tr(kActions[action].toast));
}

bool ExpiryDashboardDialog::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *view = _table->view();
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // `indexAt`, `visualRect` and the mouse position all use viewport coordinates, so they can
        // be compared without conversion.
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        if (index.isValid() && index.column() == ExpiryTableModel::actions) {
            // The cast is unchecked and relies on the constructor having installed a
            // `StockTableDelegate`; keep that type if the delegate is changed.
            auto *delegate = static_cast<StockTableDelegate *>(view->itemDelegate());
            _runAction(delegate->actionAt(view->visualRect(index), mouse->position().toPoint().x()));
            // The release is consumed here, so the view does not handle it as well, even when no
            // glyph was hit.
            return true;
        }
    }
    if (watched == view->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = view->indexAt(help->pos());
        if (index.isValid() && index.column() == ExpiryTableModel::actions) {
            auto *delegate = static_cast<StockTableDelegate *>(view->itemDelegate());
            const int action = delegate->actionAt(view->visualRect(index), help->pos().x());
            // Only the text is set; the event is not consumed and goes on to the normal tooltip
            // handling.
            if (action >= 0)
                view->setToolTip(tr(kActions[action].tip));
        }
    }
    if (watched == view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Gives the keyboard the same actions that the mouse finds as glyphs.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu) {
            // Without a current cell the row is -1, which becomes 0, so the menu opens at the
            // first row.
            const int row = std::max(0, view->currentIndex().row());
            auto *menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("expiryRowMenu"));
            // `popup` returns at once and each key press makes a new menu, so the menu has to free
            // itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (int i = 0; i < int(kActions.size()); ++i)
                menu->addAction(MaterialIcons::icon(kActions[i].glyph, kActions[i].color(), 18), tr(kActions[i].tip),
                    this, [this, i] { _runAction(i); });
            const QRect cell = view->visualRect(view->model()->index(row, ExpiryTableModel::actions));
            menu->popup(view->viewport()->mapToGlobal(cell.bottomLeft()));
            // With the first entry already active, a second Enter runs it without an arrow key.
            menu->setActiveAction(menu->actions().value(0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The result is false however the dialog is closed, which tells the caller that no stock changed
// and no reload is due.
Future<bool> showExpiryDashboardDialog(QWidget *parent)
{
    auto *dialog = new ExpiryDashboardDialog(parent);
    return StockDialogParts::openModal(dialog).map([](const bool &) { return false; });
}
