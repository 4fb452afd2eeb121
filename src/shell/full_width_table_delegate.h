#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include <vector>

/// Paints one cell of a FullWidthTable: its text in one line cut with "…",
/// aligned by the table's right-aligned columns, in the cell's own font and
/// colour (bold in the footer band). The dividers under the rows are the
/// view's (FullWidthTableView).
///
/// A cut text is worked out once per text, font and width: a row painted
/// again (scrolling back, a repaint after a search) reuses it.
class FullWidthTableDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableDelegate)

public:
    static constexpr int cellPadding = 12;

    explicit FullWidthTableDelegate(QObject *parent = nullptr);
    ~FullWidthTableDelegate() override;

    void setRightAligned(const QSet<int> &columns) { _rightAligned = columns; }
    /// Columns whose texts are cut on purpose (their tooltips show them whole).
    void setElidedColumns(const QSet<int> &columns) { _elidedColumns = columns; }
    void setBold(bool bold) { _bold = bold; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Cut {
        QFont font;
        QFontMetrics metrics;
        int width = 0;
        QHash<QString, QString> texts;
    };
    QString _elided(const QString &text, const QFont &font, int width) const;

    QSet<int> _rightAligned;
    QSet<int> _elidedColumns;
    bool _bold = false;
    mutable std::vector<Cut> _cuts;
};
