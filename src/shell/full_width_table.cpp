/*
 * Shows rows as a card whose columns fill the width without cutting texts, apart from the columns
 * allowed to elide. Rows come from the table's own model or a caller's, pass through the search
 * proxy or the headings model, and appear in the body view; the totals are a second view of one
 * row below. Measuring and laying out are separate: `_measure` and `_grow` record in `_needed`
 * what each column requires, and `_applyWidths` turns that and the flexes into section sizes for
 * both views. Source signals drive the measuring, while the shown model's signals drive the cell
 * controls and the height hint.
 */
#include "full_width_table.h"

#include "app_theme.h"
#include "column_text_source.h"
#include "full_width_table_delegate.h"
#include "full_width_table_headings.h"
#include "full_width_table_model.h"
#include "full_width_table_proxy.h"
#include "full_width_table_view.h"
#include "widest_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <list>
#include <numeric>

namespace
{

constexpr qreal kRadius = 12;

// Both views get the same settings, so the totals line up with the columns above them.
void configureView(QTableView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    // The starting state only; `_applyWidths` allows the bar in the body once the columns are
    // wider than the viewport.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(FullWidthTable::rowHeight);
    view->verticalHeader()->setMinimumSectionSize(1);
    QHeaderView *h = view->horizontalHeader();
    // Sections neither stretch nor follow the mouse: their widths are set by `_applyWidths`, and
    // any other resizing would bring rows and totals out of line.
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setStretchLastSection(false);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setMinimumSectionSize(0);
    h->setFixedHeight(FullWidthTable::headerHeight);
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
}

} // namespace

FullWidthTable::FullWidthTable(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fullWidthTable"));
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    _rows = new FullWidthTableModel(this);
    _footerModel = new FullWidthTableModel(this);
    _proxy = new FullWidthTableProxy(this);
    _proxy->setSourceModel(_rows);
    _headings = new FullWidthTableHeadings(this);

    _body = new FullWidthTableView(this);
    _body->setObjectName(QStringLiteral("fullWidthTableBody"));
    configureView(_body);
    _bodyDelegate = new FullWidthTableDelegate(_body);
    _body->setItemDelegate(_bodyDelegate);
    _body->setModel(_proxy);
    _body->viewport()->installEventFilter(this);

    _footerView = new FullWidthTableView(this);
    _footerView->setObjectName(QStringLiteral("fullWidthTableFooter"));
    _footerView->setAccessibleName(QStringLiteral("Totals"));
    configureView(_footerView);
    // Hidden, the header still holds the section sizes that place the totals, so `_applyWidths`
    // goes on setting them.
    _footerView->horizontalHeader()->hide();
    _footerView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _footerView->setFixedHeight(rowHeight);
    _footerDelegate = new FullWidthTableDelegate(_footerView);
    _footerDelegate->setBold(true);
    _footerView->setItemDelegate(_footerDelegate);
    _footerView->setModel(_footerModel);
    _footerView->hide();
    // The totals band scrolls sideways with the rows above it.
    connect(_body->horizontalScrollBar(), &QScrollBar::valueChanged, _footerView->horizontalScrollBar(),
        &QScrollBar::setValue);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_body);
    column->addWidget(_footerView);

    // Controls of rows that leave and come back through the filter are made
    // again. Widths follow the source's rows (_linkSource), never the filter.
    const auto rebuild = [this] { _buildChildren(_body, _external ? nullptr : _rows, _proxy); };
    connect(_proxy, &QAbstractItemModel::modelReset, this, rebuild);
    connect(_proxy, &QAbstractItemModel::layoutChanged, this, rebuild);
    connect(_proxy, &QAbstractItemModel::rowsInserted, this, rebuild);
    _linkSource(_rows);
    // The view repaints its rows itself; the card only follows a changed height.
    connect(_proxy, &QAbstractItemModel::modelReset, this, &FullWidthTable::_followRowCount);
    connect(_proxy, &QAbstractItemModel::layoutChanged, this, &FullWidthTable::_followRowCount);
    connect(_proxy, &QAbstractItemModel::rowsInserted, this, &FullWidthTable::_followRowCount);
    connect(_proxy, &QAbstractItemModel::rowsRemoved, this, &FullWidthTable::_followRowCount);
    connect(_headings, &QAbstractItemModel::modelReset, this, &FullWidthTable::_followRowCount);
    connect(_headings, &QAbstractItemModel::layoutChanged, this, &FullWidthTable::_followRowCount);
    connect(_headings, &QAbstractItemModel::rowsInserted, this, &FullWidthTable::_followRowCount);
    connect(_headings, &QAbstractItemModel::rowsRemoved, this, &FullWidthTable::_followRowCount);

    _applyColors();
}

FullWidthTable::FullWidthTable(const QStringList &headers, const QList<int> &flexes, const QSet<int> &rightAligned,
    QList<QList<FlexCell>> rows, std::optional<QList<FlexCell>> footer, QWidget *parent)
    : FullWidthTable(parent)
{
    // Columns come first: `_measure` makes one entry in `_needed` per heading, and rows or totals
    // are measured only as far as those entries go.
    setColumns(headers, flexes, rightAligned);
    setRows(std::move(rows));
    setFooter(std::move(footer));
}

FullWidthTable::~FullWidthTable() = default;

void FullWidthTable::setColumns(const QStringList &headers, const QList<int> &flexes, const QSet<int> &rightAligned)
{
    _headers = headers;
    _flexes = flexes;
    _rightAligned = rightAligned;
    _rows->setHeaders(headers, rightAligned);
    _footerModel->setHeaders(headers, rightAligned);
    _proxy->setRightAligned(rightAligned);
    _headings->setRightAligned(rightAligned);
    _bodyDelegate->setRightAligned(rightAligned);
    _footerDelegate->setRightAligned(rightAligned);
    _body->setAccessibleName(headers.join(QStringLiteral(", ")));
    setAccessibleName(QStringLiteral("Table: ") + headers.join(QStringLiteral(", ")));
    // The totals are put in again under the new columns. The argument is a copy, so moving it back
    // into `_footer` is sound.
    if (_footer)
        setFooter(_footer);
    _measure();
    _updateGeometry();
}

void FullWidthTable::setElidedColumns(const QSet<int> &columns)
{
    _elided = columns;
    _bodyDelegate->setElidedColumns(columns);
    _footerDelegate->setElidedColumns(columns);
    // A column that may now elide drops the width its texts asked for, and one that no longer may
    // gets it back; only a full measuring can narrow a column.
    _measure();
}

void FullWidthTable::setRows(QList<QList<FlexCell>> rows)
{
    // Nothing is measured or rebuilt here: the signals of the model, connected in the constructor
    // and in `_linkSource`, bring that about.
    _rows->setRows(std::move(rows));
}

void FullWidthTable::setFooter(std::optional<QList<FlexCell>> footer)
{
    // No totals before or after: the columns stay as measured.
    const bool remeasure = _footer.has_value() || footer.has_value();
    _footer = std::move(footer);
    // The model holds one row with totals and none without; the view is hidden in the second case.
    _footerModel->setRows(_footer ? QList<QList<FlexCell>> { *_footer } : QList<QList<FlexCell>> {});
    _footerView->setVisible(_footer.has_value());
    _body->setDividerAfterLast(_footer.has_value());
    // The controls must exist before `_measure` runs, because it asks them for their size hints.
    _buildChildren(_footerView, _footerModel, _footerModel);
    if (remeasure)
        _measure();
    _updateGeometry();
    _body->viewport()->update();
}

void FullWidthTable::setSourceModel(QAbstractItemModel *model)
{
    // Set before the rest, since `sourceModel`, `_chooseShown` and `_measureControls` all read it.
    // Null brings the table back to its own rows.
    _external = model;
    _proxy->setSourceModel(model ? model : static_cast<QAbstractItemModel *>(_rows));
    // After this the old source's changes no longer reach the widths, and `_measure` below starts
    // afresh from the new one.
    _linkSource(sourceModel());
    _headings->setSourceModel(model);
    _chooseShown();
    _measure();
    _updateGeometry();
}

QAbstractItemModel *FullWidthTable::sourceModel() const
{
    return _external ? _external : static_cast<QAbstractItemModel *>(_rows);
}

void FullWidthTable::setFilterText(const QString &text)
{
    // The text must be in the proxy first: `_chooseShown` reads it there to decide between the
    // proxy and the caller's model.
    _proxy->setSearchText(text);
    _chooseShown();
}

void FullWidthTable::_chooseShown()
{
    // A caller's model is shown as it is while nothing is searched: its
    // layout changes (its own search) then skip the filter's row mapping.
    QAbstractItemModel *shown = _external && _proxy->searchText().isEmpty()
        ? static_cast<QAbstractItemModel *>(_headings)
        : static_cast<QAbstractItemModel *>(_proxy);
    if (_body->model() == shown)
        return;
    // The view's header now follows another model, so the widths are set on it again; the number
    // of rows may differ too, and with it the height hint.
    _body->setModel(shown);
    _applyWidths();
    _followRowCount();
}

QString FullWidthTable::filterText() const
{
    return _proxy->searchText();
}

int FullWidthTable::visibleRowCount() const
{
    // Counts what the body shows at the moment: the matching rows during a search, not the rows of
    // the source.
    return _body->model()->rowCount();
}

QList<int> FullWidthTable::columnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < _headers.size(); ++c)
        widths.append(_body->horizontalHeader()->sectionSize(c));
    return widths;
}

// The card width at which no column would have to scroll: the columns' needs plus whatever lies
// between card and viewport now, such as a vertical scroll bar. With a card of 500 and a viewport
// of 486, 14 is added; the addition is never less than 2.
int FullWidthTable::neededWidth() const
{
    int sum = 0;
    for (int w : _needed)
        sum += w;
    return sum + std::max(2, width() - _body->viewport()->width());
}

void FullWidthTable::_linkSource(QAbstractItemModel *model)
{
    // The links are kept as handles because two of them end in lambdas, which cannot be
    // disconnected by name. Left connected, the old source would go on widening the columns.
    for (const auto &link : std::as_const(_sourceLinks))
        disconnect(link);
    _sourceLinks.clear();
    // A reset brings new rows; inserted and changed rows can only widen a
    // column. A layout change moves or hides rows (a sort, a caller's own
    // search), and removed rows leave the columns as they are: neither
    // measures anything.
    _sourceLinks << connect(model, &QAbstractItemModel::modelReset, this, &FullWidthTable::_measure)
                 << connect(model, &QAbstractItemModel::rowsInserted, this,
                        [this](const QModelIndex &, int first, int last) { _grow(first, last); })
                 << connect(model, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                            _grow(topLeft.row(), bottomRight.row());
                        });
}

// Works out every column's need from nothing: first the bold heading, then the source's rows and
// the controls, then the totals. This is the way a column gets narrower; `_grow` only adds.
void FullWidthTable::_measure()
{
    const int count = static_cast<int>(_headers.size());
    const int padding = 2 * FullWidthTableDelegate::cellPadding;
    _needed = QList<int>(count, 0);
    QFont headingFont = _body->horizontalHeader()->font();
    headingFont.setBold(true);
    const QFontMetrics heading(headingFont);
    // The heading sets the lower bound, for elided columns as well. A heading 60 wide with a cell
    // padding of 10 needs 60 + 20 + 1 = 81.
    for (int c = 0; c < count; ++c)
        _needed[c] = heading.horizontalAdvance(_headers[c]) + padding + 1;
    const QAbstractItemModel *source = sourceModel();
    // An empty source gives a last row of -1, so the row loop does not run and the headings alone
    // decide.
    _measureRows(source, 0, source->rowCount() - 1, false);
    _measureControls(_body);
    if (_footer) {
        _measureRows(_footerModel, 0, _footerModel->rowCount() - 1, true);
        _measureControls(_footerView);
    }
    _applyWidths();
}

// Raises `_needed` to fit the texts of rows `first` to `last` and never lowers it. The caller
// applies the widths afterwards. `bold` measures as the totals are drawn.
void FullWidthTable::_measureRows(const QAbstractItemModel *model, int first, int last, bool bold)
{
    // The model may have more or fewer columns than there are headings; the smaller count keeps
    // both the index and `_needed` in range.
    const int count = std::min(static_cast<int>(_needed.size()), model->columnCount());
    const int padding = 2 * FullWidthTableDelegate::cellPadding;
    const auto widen = [this, padding](int column, int widest) {
        // A column without texts has a widest of 0 and keeps its need, with no padding added.
        if (widest > 0)
            _needed[column] = std::max(_needed[column], widest + padding + 1);
    };
    // A model that lists its texts itself is measured over all of them, whatever rows changed.
    if (const auto *texts = dynamic_cast<const ColumnTextSource *>(model)) {
        for (int c = 0; c < count; ++c) {
            if (_elided.contains(c))
                continue;
            // A width the model already knows saves going through its texts. It is not used for
            // bold, where the same text may be wider.
            if (const std::optional<int> known = texts->widestColumnText(c); known && !bold) {
                widen(c, *known);
                continue;
            }
            QFont font = texts->columnFont(c);
            if (bold)
                font.setBold(true);
            WidestText widest(font);
            texts->forEachColumnText(c, [this, &widest](const QString &text) {
                if (text.isEmpty())
                    return;
                ++_measuredTexts;
                widest.add(text);
            });
            widen(c, widest.width());
        }
        return;
    }
    // A row range taken from a signal is cut to the rows that exist.
    last = std::min(last, model->rowCount() - 1);
    for (int c = 0; c < count; ++c) {
        if (_elided.contains(c))
            continue;
        // One set of texts per font the column's cells use.
        std::list<std::pair<QFont, WidestText>> faces;
        for (int r = std::max(0, first); r <= last; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            ++_measuredTexts;
            const QVariant fontData = index.data(Qt::FontRole);
            // A cell without a font of its own is measured in the body's font.
            QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : _body->font();
            if (bold)
                font.setBold(true);
            // A column usually has few fonts, so a plain search is enough. A list keeps its
            // entries in place, so adding a font neither moves nor copies the sets gathered so
            // far.
            auto face = std::find_if(faces.begin(), faces.end(), [&font](const auto &f) { return f.first == font; });
            if (face == faces.end())
                face = faces.emplace(faces.end(), font, WidestText(font));
            face->second.add(text);
        }
        for (auto &face : faces)
            widen(c, face.second.width());
    }
}

// Widens the columns for the controls already placed in `view`. It creates none, so
// `_buildChildren` has to run first for them to count.
void FullWidthTable::_measureControls(QTableView *view)
{
    // Only rows with a control have one; they are few, and made when shown.
    FullWidthTableModel *model = view == _body ? (_external ? nullptr : _rows) : _footerModel;
    // A caller's model has no controls made by this table, so for the body there is nothing to
    // measure then.
    if (!model || !view->model())
        return;
    const int count = std::min(static_cast<int>(_needed.size()), model->columnCount());
    for (const int sourceRow : model->rowsWithChildren()) {
        for (int c = 0; c < count; ++c) {
            QModelIndex index = model->index(sourceRow, c);
            // `indexWidget` expects an index of the model the view shows. A row the search leaves
            // out maps to an invalid index and is passed over.
            if (view == _body && _body->model() == _proxy)
                index = _proxy->mapFromSource(index);
            // In a column that may cut its text the control only needs what
            // it can shrink to (an elided name).
            if (const QWidget *control = index.isValid() ? view->indexWidget(index) : nullptr)
                _needed[c] = std::max(
                    _needed[c], _elided.contains(c) ? control->minimumSizeHint().width() : control->sizeHint().width());
        }
    }
}

void FullWidthTable::_grow(int first, int last)
{
    // New or changed rows can only widen a column; a reset measures afresh.
    const QList<int> before = _needed;
    _measureRows(sourceModel(), first, last, false);
    // Most changes fit the widths already there; comparing first spares the views a layout for
    // them.
    if (_needed != before)
        _applyWidths();
}

// Shares the viewport's width among the columns and sets the result on both views. Called whenever
// a need, the viewport or the shown model changes. `resizing` is true when the viewport's own
// resize event is the cause.
void FullWidthTable::_applyWidths(bool resizing)
{
    const int count = static_cast<int>(_headers.size());
    if (count == 0)
        return;
    if (const int sum = std::accumulate(_needed.begin(), _needed.end(), 0); sum != _neededSum) {
        // Stored before the signal goes out, so a receiver that leads back here does not set it
        // off a second time. The sections still have their old widths at that moment.
        _neededSum = sum;
        emit neededWidthChanged();
    }
    QList<double> weights;
    // A column beyond the given flexes weighs 1, and a negative flex counts as 0.
    for (int c = 0; c < count; ++c)
        weights.append(c < _flexes.size() ? std::max(0, _flexes[c]) : 1);
    // With no weight at all nothing could be shared out, so the columns are then treated as
    // equals.
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w <= 0; }))
        weights.fill(1);
    QList<int> needed = _needed;
    // Until the next measuring there may be no entry for a column; it then counts as needing 0.
    needed.resize(count, 0);
    const int available = _body->viewport()->width();
    // The weights share what is left once every column has what it needs: a
    // column whose share would be less than that keeps its need, and the
    // others share the rest, until every share covers its column.
    QList<int> widths(count, -1);
    // With 600 to share, weights 1, 1, 2 and needs 200, 100, 150, the first shares are 150, 150,
    // 300. The first column falls short and is fixed at 200; the other two share 400 as 133 and
    // 267, which covers them.
    int left = available;
    // A further round happens only after a column was fixed, and a fixed column is not looked at
    // again, so the loop ends after at most one round more than there are columns.
    for (bool settled = false; !settled;) {
        settled = true;
        double total = 0;
        for (int c = 0; c < count; ++c)
            if (widths[c] < 0)
                total += weights[c];
        // Shares of one round come from what was left when it began: a column
        // fixed in it must not shrink the others' shares until the next round,
        // or one wide column would fix them all at their needs.
        const int pool = left;
        for (int c = 0; c < count; ++c) {
            if (widths[c] >= 0)
                continue;
            const double share = total > 0 ? pool * weights[c] / total : 0;
            if (share < needed[c]) {
                // From here on a width of 0 or more marks the column as settled; -1 means it still
                // waits for its share.
                widths[c] = needed[c];
                left -= needed[c];
                settled = false;
            }
        }
    }
    // Edges are rounded from the running share so the widths add up to the width exactly.
    double total = 0;
    for (int c = 0; c < count; ++c)
        if (widths[c] < 0)
            total += weights[c];
    double running = 0;
    int previousEdge = 0;
    // When the needs exceed the viewport, what is left is negative: needs of 500 in 400 leave
    // -100. Nothing is shared then.
    const int shared = std::max(0, left);
    for (int c = 0; c < count; ++c) {
        if (widths[c] >= 0)
            continue;
        running += weights[c];
        // Sharing 100 among three equal weights puts the edges at 33, 67 and 100, so the widths
        // are 33, 34 and 33. Rounding each share by itself would give 99.
        const int edge = total > 0 ? static_cast<int>(std::lround(shared * running / total)) : 0;
        widths[c] = std::max(0, edge - previousEdge);
        previousEdge = edge;
    }
    int sum = 0;
    {
        // A viewport being resized is painted whole and lays out its cells
        // anyway: the views' own later repaint of every resized column would
        // paint the rows a second time (a search that shows or hides the
        // scroll bar).
        const QSignalBlocker quietBody(resizing ? _body->horizontalHeader() : nullptr);
        // A null blocker does nothing, so outside a resize the headers tell their views of the new
        // sizes as usual.
        const QSignalBlocker quietFooter(resizing ? _footerView->horizontalHeader() : nullptr);
        for (int c = 0; c < count; ++c) {
            _body->horizontalHeader()->resizeSection(c, widths[c]);
            if (c < _footerModel->columnCount())
                _footerView->horizontalHeader()->resizeSection(c, widths[c]);
            sum += widths[c];
        }
    }
    // Wider than the card: the rows scroll sideways rather than cut a text.
    const Qt::ScrollBarPolicy policy = sum > available ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    // The height hint includes the bar's height while the policy lets it show, so a change of
    // policy has to reach the surrounding layout. An unchanged policy asks for nothing.
    if (_body->horizontalScrollBarPolicy() != policy) {
        _body->setHorizontalScrollBarPolicy(policy);
        updateGeometry();
    }
}

// Makes the missing controls for the cells of `model` that ask for one and places them in `view`.
// `shown` is the model whose indexes are used: the proxy for the body, the totals' own model for
// the footer. It may run again at any time, since cells that have a control are skipped.
void FullWidthTable::_buildChildren(QTableView *view, FullWidthTableModel *model, QAbstractItemModel *shown)
{
    if (!model)
        return;
    bool grew = false;
    for (const int sourceRow : model->rowsWithChildren()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const FlexCell *cell = model->cell(sourceRow, c);
            if (!cell || !cell->child)
                continue;
            QModelIndex index = model->index(sourceRow, c);
            if (shown == _proxy) {
                // Rows the search hides have no index in the proxy and get no control now; the
                // proxy's signals call this again when they come back.
                index = _proxy->mapFromSource(index);
                if (!index.isValid())
                    continue;
            }
            // Keeping the control that is there also keeps its state, such as focus or typed text.
            if (view->indexWidget(index))
                continue;
            // Made without a parent: `setIndexWidget` below puts it into the viewport and the view
            // owns it from then on.
            auto *holder = new QWidget;
            holder->setObjectName(QStringLiteral("flexCellHolder"));
            holder->setAttribute(Qt::WA_TranslucentBackground);
            auto *line = new QHBoxLayout(holder);
            // The same side padding as the painted texts, so controls and texts of a column share
            // an edge.
            line->setContentsMargins(FullWidthTableDelegate::cellPadding, 0, FullWidthTableDelegate::cellPadding, 0);
            // The function may return null; the cell then keeps an empty holder, and later runs do
            // not ask again.
            QWidget *child = cell->child(holder);
            // A control that expands (a bar) fills its cell; others keep their size at the cell's side.
            const bool fills = child && (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
            if (_rightAligned.contains(c) && !fills)
                line->addStretch(1);
            if (child)
                line->addWidget(child, fills ? 1 : 0, Qt::AlignVCenter);
            if (!_rightAligned.contains(c) && !fills)
                line->addStretch(1);
            view->setIndexWidget(index, holder);
            // The holder's hint already contains the padding, so none is added. The first test
            // covers columns without an entry in `_needed`.
            if (c < _needed.size() && holder->sizeHint().width() > _needed[c]) {
                _needed[c] = holder->sizeHint().width();
                grew = true;
            }
        }
    }
    // Applied once after the loops, not for each control that widened a column.
    if (grew)
        _applyWidths();
}

// For changes that alter the card itself. It records the row count the hint is based on, which
// `_followRowCount` compares with later.
void FullWidthTable::_updateGeometry()
{
    _hintedRows = _hintRows();
    updateGeometry();
    update();
}

int FullWidthTable::_hintRows() const
{
    const int rows = _body->model()->rowCount();
    // The cap keeps a long list from asking for its full height; with `_fitsRows` the whole list
    // is asked for.
    return _fitsRows ? rows : std::min(rows, kMaxHintRows);
}

void FullWidthTable::_followRowCount()
{
    // Once a list is past `kMaxHintRows`, more rows leave the hint as it is, so a growing or
    // filtered long list causes no new layout.
    if (_hintRows() == _hintedRows)
        return;
    _hintedRows = _hintRows();
    updateGeometry();
}

void FullWidthTable::setFitsRows(bool fits)
{
    _fitsRows = fits;
    // All rows are meant to be in sight, so there is no vertical bar, and the Fixed policy makes
    // the layout give exactly the hinted height.
    _body->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Maximum);
    _updateGeometry();
}

QSize FullWidthTable::sizeHint() const
{
    // Compact for short lists; long lists take what the layout gives and
    // scroll, unless the page around the table scrolls instead.
    const int rows = _hintRows();
    // The sideways bar's height is added only while the table is visible and the bar is allowed;
    // otherwise it counts as 0.
    const int sideways = !isVisible() || _body->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? 0
        : _body->horizontalScrollBar()->sizeHint().height();
    // Five rows with totals ask for the header, six row heights and 2 more pixels.
    const int height = headerHeight + rows * rowHeight + (_footer ? rowHeight : 0) + 2 + sideways;
    return QSize(480, height);
}

QSize FullWidthTable::minimumSizeHint() const
{
    // Without a vertical scroll bar, rows below a squeezed edge could not be reached by one, so
    // the minimum is the full hint.
    if (_fitsRows)
        return QSize(120, sizeHint().height());
    // At least three rows stay in sight, or as many as there are; the others are reached by
    // scrolling.
    const int rows = std::min(_body->model()->rowCount(), 3);
    return QSize(120, headerHeight + rows * rowHeight + (_footer ? rowHeight : 0) + 2);
}

// Paints the card behind the two views. Their backgrounds are transparent, so the tints of heading
// and totals show through from here.
void FullWidthTable::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &colors = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(card, colors.card);
    // The clip keeps the square tints below inside the rounded corners.
    p.setClipPath(card);
    QColor tint = colors.primary;
    tint.setAlphaF(0.08);
    p.fillRect(QRect(0, 0, width(), headerHeight), tint);
    if (_footer) {
        QColor grey = colors.onSurface;
        grey.setAlphaF(0.04);
        // The rectangle reaches well past the card on the right and at the bottom; the clip cuts
        // it, so the tint runs to the very edge.
        p.fillRect(_footerView->geometry().adjusted(0, 0, width(), height()), grey);
    }
}

void FullWidthTable::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _applyWidths();
}

bool FullWidthTable::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport narrows when the scroll bar appears; the columns follow it.
    if (watched == _body->viewport() && event->type() == QEvent::Resize)
        _applyWidths(true);
    // The event is only observed and goes on to the viewport, which needs it for its own layout.
    return QFrame::eventFilter(watched, event);
}

void FullWidthTable::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::FontChange)
        _applyColors();
}

void FullWidthTable::_applyColors()
{
    // The models get the widget's font from here, at construction and again after a palette, style
    // or font change.
    _rows->setBaseFont(font());
    _footerModel->setBaseFont(font());
    // Headings take the cells' padding so they stand over the texts, and they are bold, as
    // `_measure` assumes when it takes their width.
    const QString sheet = QStringLiteral(
        "QTableView { background: transparent; border: none; }"
        "QHeaderView { background: transparent; border: none; }"
        "QHeaderView::section { background: transparent; border: none; padding: 0 %1px; font-weight: bold; }")
                              .arg(FullWidthTableDelegate::cellPadding);
    // Setting a style sheet restyles the whole view, so an unchanged one is not set again.
    if (_body->styleSheet() != sheet) {
        _body->setStyleSheet(sheet);
        _footerView->setStyleSheet(sheet);
    }
}
