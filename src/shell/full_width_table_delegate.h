#pragma once

#include <QSet>
#include <QStyledItemDelegate>

/// Paints one cell of a FullWidthTable: its text in one line cut with "…",
/// aligned by the table's right-aligned columns, in the cell's own font and
/// colour (bold in the footer band), and the thin divider under a row,
/// indented at both ends of the row.
class FullWidthTableDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableDelegate)

public:
    static constexpr int cellPadding = 12;
    static constexpr int dividerIndent = 12;

    explicit FullWidthTableDelegate(QObject *parent = nullptr);
    ~FullWidthTableDelegate() override;

    void setRightAligned(const QSet<int> &columns) { _rightAligned = columns; }
    /// Columns whose texts are cut on purpose (their tooltips show them whole).
    void setElidedColumns(const QSet<int> &columns) { _elided = columns; }
    void setBold(bool bold) { _bold = bold; }
    /// Draw the divider under the last row too (the footer follows it).
    void setDividerAfterLast(bool on) { _dividerAfterLast = on; }
    void setDividerColor(const QColor &color) { _dividerColor = color; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QSet<int> _rightAligned;
    QSet<int> _elided;
    bool _bold = false;
    bool _dividerAfterLast = false;
    QColor _dividerColor;
};
