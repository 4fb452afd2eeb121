#pragma once

#include <QColor>
#include <QListWidget>

/// The rows of a distributor's bills or ledger: headings, lines with a text
/// on the left and an amount on the right, and notes, drawn by one
/// delegate. Each row's left text is its display text and its right text
/// sits under `rightRole`, so the rows read back as shown.
class StatementList final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatementList)

public:
    enum class Kind { heading = 0, line = 1, note = 2, footer = 3 };
    static constexpr int rightRole = Qt::UserRole + 1;
    static constexpr int kindRole = Qt::UserRole + 2;
    static constexpr int glyphRole = Qt::UserRole + 3;

    explicit StatementList(QWidget *parent = nullptr);
    ~StatementList() override;

    QListWidgetItem *addRow(Kind kind, const QString &left, const QString &right = QString(), char32_t glyph = 0);
};
