#pragma once

#include "figures/inventory_summary_figures.h"

#include <QWidget>

class FigureTileGrid;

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
    FigureTileGrid *tiles() const { return _grid; }

private:
    InventoryReportData _data;
    FigureTileGrid *_grid = nullptr;
};
