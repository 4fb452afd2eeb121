#pragma once

#include "flex_cell.h"
#include "full_width_table_view.h"

#include <QFrame>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

class FullWidthTableDelegate;
class FullWidthTableHeadings;
class FullWidthTableModel;
class FullWidthTableProxy;
class QAbstractItemModel;
class QTableView;

/// The wide table of the application's lists: a card whose columns share
/// the full width by weights, with a tinted heading band, body rows
/// separated by thin dividers and an optional bold totals band. Every column
/// is at least as wide as its heading and its widest text (an amount, a
/// date), except the columns declared `setElidedColumns`, where a long text
/// (a medicine's name) is cut with "…" and its tooltip shows it whole. When
/// those widths add up to more than the card, the table scrolls sideways.
///
/// It is model/view throughout, so thousands of rows scroll and filter
/// without a widget per cell; only cells that carry a control (FlexCell
/// `child`) get one, made when their row is shown.
///
///   FullWidthTable t({"Item", "Qty", "Amount"}, {4, 1, 2}, {1, 2}, rows);
///   // 700 px wide: 400, 100 and 200 px; Qty and Amount right-aligned.
class FullWidthTable final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTable)

public:
    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 40;

    explicit FullWidthTable(QWidget *parent = nullptr);
    FullWidthTable(const QStringList &headers, const QList<int> &flexes, const QSet<int> &rightAligned,
        QList<QList<FlexCell>> rows, std::optional<QList<FlexCell>> footer = std::nullopt, QWidget *parent = nullptr);
    ~FullWidthTable() override;

    /// The headings give the number of columns; `flexes` one weight per
    /// column (a missing or negative weight counts as 1 or 0).
    void setColumns(const QStringList &headers, const QList<int> &flexes, const QSet<int> &rightAligned);
    void setRows(QList<QList<FlexCell>> rows);
    void setFooter(std::optional<QList<FlexCell>> footer);
    /// The columns whose long texts may be cut with "…" rather than widen them.
    void setElidedColumns(const QSet<int> &columns);
    /// Shows a caller's own model instead of the rows (not owned; its
    /// columns follow the headings). Pass nullptr to go back to the rows.
    /// Columns are measured over the rows a reset shows, then widened by
    /// inserted and changed rows; a layout change measures nothing. So a
    /// model that hides rows itself by layout changes (a search of its own)
    /// shows every row at its reset, or lists every row's texts itself as a
    /// ColumnTextSource (then asked for them in place of its cells).
    void setSourceModel(QAbstractItemModel *model);

    /// Inside a page that scrolls: the table takes the height of all its
    /// rows and never scrolls itself, so the page has the one scroll bar.
    void setFitsRows(bool fits);
    bool fitsRows() const { return _fitsRows; }

    /// Keeps the rows in which any column contains `text`, ignoring case.
    void setFilterText(const QString &text);
    QString filterText() const;
    /// Rows shown after filtering.
    int visibleRowCount() const;

    QStringList headers() const { return _headers; }
    QList<int> columnWidths() const;
    /// The width at which every column has what it needs, so nothing
    /// scrolls sideways: the sum of the columns' needs and the card's edges.
    int neededWidth() const;
    bool hasFooter() const { return _footer.has_value(); }
    /// How many cell texts the table has taken for its column widths (for
    /// tests of what a filter change costs: hiding rows measures nothing).
    /// Of those, only the few that could be a column's widest are measured
    /// (see WidestText).
    qint64 measuredTextCount() const { return _measuredTexts; }

    QTableView *view() const { return _body; }
    QTableView *footerView() const { return _footerView; }
    /// The model under the view (the rows, or the caller's model).
    QAbstractItemModel *sourceModel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The columns' needs changed (rows or their controls came): a holder
    /// that lays the table out by `neededWidth` looks again.
    void neededWidthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// `resizing`: the body's viewport is being resized, and repaints whole.
    void _applyWidths(bool resizing = false);
    /// What each column needs to show its heading and texts whole, over
    /// every row of the source model: filtering only hides rows, and the
    /// widest text of a column does not change when rows are hidden.
    void _measure();
    void _measureRows(const QAbstractItemModel *model, int first, int last, bool bold);
    void _measureControls(QTableView *view);
    void _grow(int first, int last);
    void _linkSource(QAbstractItemModel *model);
    void _buildChildren(QTableView *view, FullWidthTableModel *model, QAbstractItemModel *shown);
    void _updateGeometry();
    void _followRowCount();
    void _chooseShown();
    int _hintRows() const;
    void _applyColors();

    static constexpr int kMaxHintRows = 400;

    QStringList _headers;
    QList<int> _flexes;
    QSet<int> _rightAligned;
    QSet<int> _elided;
    QList<int> _needed;
    int _neededSum = 0;
    std::optional<QList<FlexCell>> _footer;

    FullWidthTableModel *_rows = nullptr;
    FullWidthTableModel *_footerModel = nullptr;
    FullWidthTableProxy *_proxy = nullptr;
    FullWidthTableHeadings *_headings = nullptr;
    QAbstractItemModel *_external = nullptr;
    FullWidthTableDelegate *_bodyDelegate = nullptr;
    FullWidthTableDelegate *_footerDelegate = nullptr;
    FullWidthTableView *_body = nullptr;
    FullWidthTableView *_footerView = nullptr;
    QList<QMetaObject::Connection> _sourceLinks;
    qint64 _measuredTexts = 0;
    int _hintedRows = -1; // the rows the size hint last counted
    bool _fitsRows = false;
};
