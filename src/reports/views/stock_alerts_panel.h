#pragma once

#include "figures/stock_alerts_figures.h"

#include <QWidget>

#include <memory>

class MoreReportPage;
class QButtonGroup;
class QFrame;
class QPushButton;

/// Low, out-of-stock and expiring batches, one list at a time through a
/// three-part switch. Its export is the chosen list "As of" its moment.
class StockAlertsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockAlertsPanel)

public:
    /// The chosen segment is kept in `segment`, which outlives the panel when
    /// the section rebuilds it for fresh figures, so a reload keeps the choice.
    StockAlertsPanel(const InventoryReportData &data, std::shared_ptr<int> segment, QWidget *parent = nullptr);
    ~StockAlertsPanel() override;

    int segment() const { return *_segment; }
    void setSegment(int segment);
    /// Fresh figures in the same panel; the segment stays.
    void setData(const InventoryReportData &data);
    QPushButton *segmentButton(int segment) const;

    ExportTable table() const;

protected:
    /// Left and Right on the switch move the choice, as on any segmented control.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showList();

    InventoryReportData _data;
    std::shared_ptr<int> _segment;
    MoreReportPage *_page = nullptr;
    QList<QPushButton *> _parts;
    QWidget *_list = nullptr;
};
