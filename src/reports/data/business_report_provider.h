#pragma once

#include "business_report_service.h"
#include "report_load_state.h"
#include "report_period.h"

#include "future.h"

#include <QObject>
#include <QString>

#include <optional>

/// The sales report of a period and the inventory report of the window.
/// Each report has its own loading flag and error; a failure keeps the
/// report held. Only the newest load of each report applies (answer or
/// failure), and the end of a session drops every answer on its way.
class BusinessReportProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusinessReportProvider)

public:
    explicit BusinessReportProvider(QObject *parent = nullptr);
    ~BusinessReportProvider() override;

    const std::optional<SalesReportData> &sales() const { return _sales; }
    const std::optional<InventoryReportData> &inventory() const { return _inventory; }
    bool salesLoading() const { return _salesLoad.loading(); }
    bool inventoryLoading() const { return _inventoryLoad.loading(); }
    const std::optional<QString> &salesError() const { return _salesLoad.error(); }
    const std::optional<QString> &inventoryError() const { return _inventoryLoad.error(); }

    /// The period the held sales report was loaded for; none while none is held.
    const std::optional<DateRange> &salesPeriod() const { return _salesPeriod; }
    /// Its label, "01/06/2025 → 10/06/2025"; empty while no sales report is held.
    QString salesRangeLabel() const;
    /// Grow whenever the held report changes (an applied answer, a reset).
    quint64 salesVersion() const { return _salesLoad.version(); }
    quint64 inventoryVersion() const { return _inventoryLoad.version(); }

    /// Complete with true when the load was still the newest at its end
    /// (applied or failed); never fail.
    Future<bool> loadSales(int pharmacyId, const QDateTime &from, const QDateTime &to);
    Future<bool> loadInventory(int pharmacyId);
    /// Starts both without waiting between them; completes when both have.
    Future<Done> loadAll(int pharmacyId, const QDateTime &from, const QDateTime &to);

    /// The end of a session: nothing held, loading or failed.
    void resetForSessionEnd();

signals:
    void changed();

private:
    BusinessReportService _service;
    std::optional<SalesReportData> _sales;
    std::optional<InventoryReportData> _inventory;
    std::optional<DateRange> _salesPeriod;
    ReportLoadState _salesLoad;
    ReportLoadState _inventoryLoad;
};
