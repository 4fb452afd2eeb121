#pragma once

#include "figures/collection_report.h"
#include "report_panel_frame.h"
#include "report_panels.h"

/// The "Collection" report: the fees the period's bookings should bring in
/// against what was paid, and the period's booking counts by status. When
/// the list is capped, a note says the money figures cover only the
/// bookings held, on screen and in the export.
class CollectionPanel final : public ReportPanelFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionPanel)

public:
    CollectionPanel(const ReportPanelInputs &inputs, QWidget *parent = nullptr);
    ~CollectionPanel() override;

    const CollectionReport::Figures &figures() const { return _figures; }
    /// The table the export buttons print or save, stamped now.
    ExportTable exportTable() const;

private:
    CollectionReport::Figures _figures;
    QString _rangeLabel;
    QString _cappedNote;
};
