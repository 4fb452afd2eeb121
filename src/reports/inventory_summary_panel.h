#pragma once

#include "inventory_summary_figures.h"

#include <QWidget>

class MoreReportPage;

/// Tiles laid out in as many columns as the panel's width allows, each 2.6
/// times as wide as high, 12 px apart.
class InventoryTileGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InventoryTileGrid)

public:
    /// `widthSource` is the panel whose width picks the number of columns.
    InventoryTileGrid(const QList<InventorySummaryFigures::Tile> &tiles, QWidget *widthSource, QWidget *parent);
    ~InventoryTileGrid() override;

    int columns() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _place();

    QList<QWidget *> _tiles;
    QWidget *_widthSource = nullptr;
};

/// The current stock position: eight figures, the value by category and the
/// batches of highest value. It has no period: its export is "As of" its moment.
class InventorySummaryPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InventorySummaryPanel)

public:
    explicit InventorySummaryPanel(const InventoryReportData &data, QWidget *parent = nullptr);
    ~InventorySummaryPanel() override;

    ExportTable table() const;
    InventoryTileGrid *tiles() const { return _grid; }

private:
    InventoryReportData _data;
    InventoryTileGrid *_grid = nullptr;
};
