#pragma once

#include <QColor>
#include <QTableView>

/// The body of a FullWidthTable: a table view that draws the thin divider
/// under each row once, as a one-pixel band across the row (indented at both
/// ends), after its cells, so a cell repainted alone keeps its divider.
class FullWidthTableView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableView)

public:
    static constexpr int dividerIndent = 12;

    explicit FullWidthTableView(QWidget *parent = nullptr);
    ~FullWidthTableView() override;

    /// Draw the divider under the last row too (the footer follows it).
    void setDividerAfterLast(bool on);
    bool dividerAfterLast() const { return _dividerAfterLast; }
    /// An invalid colour (the default) is the text colour at 12 %.
    void setDividerColor(const QColor &color);
    bool drawsDividers() const { return _drawDividers; }
    void setDrawsDividers(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _dividerAfterLast = false;
    bool _drawDividers = true;
    QColor _dividerColor;
};
