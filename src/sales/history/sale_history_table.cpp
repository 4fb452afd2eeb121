/*
 * Sets up a table of bills with one selectable row per bill and leaves the painting to its
 * delegate. Requests from the delegate and the view's own activated signal leave through the
 * table's signals, with the row number as the bill's position. Model changes decide whether a
 * timer runs that turns the delegate's spinner. Each resize divides the viewport's width among the
 * columns anew.
 */
#include "sale_history_table.h"
#include "app_theme.h"

#include "sale_history_model.h"

#include <QHeaderView>
#include <QResizeEvent>

namespace
{
// One weight per model column, in column order. A column added to the model needs its weight here,
// as a missing entry would be 0.
constexpr int kWeights[SaleHistoryModel::ColumnCount] = { 2, 3, 1, 2, 2, 2 };
}

SaleHistoryTable::SaleHistoryTable(SaleHistoryModel *model, QWidget *parent)
    : QTableView(parent)
    , _model(model)
    , _delegate(new SaleHistoryDelegate(this))
{
    setModel(model);
    setItemDelegate(_delegate);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setAccessibleName(QStringLiteral("Bills"));
    // The delegate paints the current bill's band itself, light enough for the
    // row's teal print icon and grey date line; the style's solid highlight
    // under it would hide both.
    QPalette clearHighlight = palette();
    clearHighlight.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(clearHighlight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for two lines of text plus 18 pixels, but at least 52: a font height of 15 gives 48 and
    // so 52, a height of 20 gives 58.
    verticalHeader()->setDefaultSectionSize(std::max(52, QFontMetrics(font()).height() * 2 + 18));
    // Fixed sections cannot be dragged, so the widths set by _applyWeights hold.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    AppTheme::setSheet(horizontalHeader(),
        QStringLiteral("QHeaderView::section { background: @primary:0.08; border: none; padding: 10px 8px;"
                       " font-weight: bold; }"));

    connect(_delegate, &SaleHistoryDelegate::openRequested, this, &SaleHistoryTable::openRequested);
    connect(_delegate, &SaleHistoryDelegate::actionRequested, this, &SaleHistoryTable::actionRequested);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit openRequested(index.row());
    });

    _spinner.setInterval(50);
    connect(&_spinner, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 make a full turn, which takes 600 ms at this interval; 330 goes back
        // to 0.
        _angle = (_angle + 30) % 360;
        _delegate->setSpinnerAngle(_angle);
        // The angle is not model data, so no dataChanged signal would repaint the cells for it.
        viewport()->update();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, &SaleHistoryTable::_updateSpinner);
    connect(model, &QAbstractItemModel::modelReset, this, &SaleHistoryTable::_updateSpinner);
    // setModel has already connected the view's own reset, and slots run in the order of
    // connection. The first row thus becomes current after that reset has cleared the old index;
    // connected earlier, the choice would be lost.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (_model->rowCount() > 0)
            setCurrentIndex(_model->index(0, 0));
    });
}

SaleHistoryTable::~SaleHistoryTable() = default;

QPoint SaleHistoryTable::actionCentre(int row, SaleHistoryDelegate::Action action) const
{
    // visualRect follows the scroll position, so the point holds only until the table scrolls or
    // its rows or columns change size.
    const QRect cell = visualRect(_model->index(row, SaleHistoryModel::ActionsColumn));
    return SaleHistoryDelegate::actionRect(cell, action).center();
}

QModelIndex SaleHistoryTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // A row is one bill: Home and End go to the first and the last bill,
    // not along the row's cells.
    const int rows = _model->rowCount();
    if (rows > 0 && (cursorAction == MoveHome || cursorAction == MoveEnd)) {
        // The current column is kept. The modifiers play no part, so Ctrl+Home acts like Home.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        return _model->index(cursorAction == MoveHome ? 0 : rows - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void SaleHistoryTable::resizeEvent(QResizeEvent *event)
{
    // This also runs when a vertical scroll bar appears or goes, since that changes the viewport's
    // width.
    QTableView::resizeEvent(event);
    _applyWeights();
}

void SaleHistoryTable::_applyWeights()
{
    int total = 0;
    for (int w : kWeights)
        total += w;
    const int width = viewport()->width();
    int used = 0;
    // At a width of 1000 the first five columns get 166, 250, 83, 166 and 166, and the last gets
    // the remaining 169.
    for (int c = 0; c < SaleHistoryModel::ColumnCount; ++c) {
        // The last column takes the rounding rest so the row fills the width exactly.
        const int w = c == SaleHistoryModel::ColumnCount - 1 ? width - used : width * kWeights[c] / total;
        horizontalHeader()->resizeSection(c, std::max(0, w));
        used += w;
    }
}

void SaleHistoryTable::_updateSpinner()
{
    if (_model->anyBusy()) {
        // Starting a running timer begins its interval again, so frequent dataChanged signals
        // would keep delaying the next step.
        if (!_spinner.isActive())
            _spinner.start();
    } else {
        _spinner.stop();
    }
}
