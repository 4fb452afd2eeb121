/*
 * Holds the newest sales and inventory reports and tells listeners through changed(). A load takes
 * a number from its ReportLoadState, sends the request and hands both to landLatest, which lets
 * the answer or failure in only while that number is still the latest. Each report has its own
 * counter, so a sales load never overtakes an inventory load.
 */
#include "business_report_provider.h"

#include "latest_answer.h"

#include <memory>

BusinessReportProvider::BusinessReportProvider(QObject *parent)
    : QObject(parent)
{
}

BusinessReportProvider::~BusinessReportProvider() = default;

QString BusinessReportProvider::salesRangeLabel() const
{
    return _salesPeriod ? ReportPeriod::rangeLabel(*_salesPeriod) : QString();
}

Future<bool> BusinessReportProvider::loadSales(int pharmacyId, const QDateTime &from, const QDateTime &to)
{
    const quint64 id = _salesLoad.begin();
    const DateRange period { from, to };
    emit changed();

    // latest() is passed by reference, so the number is compared with the counter as it stands
    // when the answer lands, not when the load started.
    return landLatest(
        this, _service.getSalesReport(from, to, pharmacyId), _salesLoad.latest(), id,
        [this, period](const SalesReportData &data) {
            _sales = data;
            // Set together with the figures, so after a failed load the label still names the
            // period of the report held.
            _salesPeriod = period;
            _salesLoad.applied();
            emit changed();
        },
        [this](const ApiException &e) {
            _salesLoad.failed(e, BusinessReportService::salesFailureText());
            emit changed();
        });
}

Future<bool> BusinessReportProvider::loadInventory(int pharmacyId)
{
    const quint64 id = _inventoryLoad.begin();
    emit changed();

    return landLatest(
        this, _service.getInventoryReport(pharmacyId), _inventoryLoad.latest(), id,
        [this](const InventoryReportData &data) {
            _inventory = data;
            _inventoryLoad.applied();
            emit changed();
        },
        [this](const ApiException &e) {
            _inventoryLoad.failed(e, BusinessReportService::inventoryFailureText());
            emit changed();
        });
}

Future<Done> BusinessReportProvider::loadAll(int pharmacyId, const QDateTime &from, const QDateTime &to)
{
    Future<bool> sales = loadSales(pharmacyId, from, to);
    Future<bool> inventory = loadInventory(pharmacyId);
    Future<Done> done;
    // Shared by both callbacks: 2, then 1 when the first load lands, then 0, which resolves done.
    // An overtaken load lands with false and still counts.
    auto left = std::make_shared<int>(2);
    auto finishOne = [done, left](const bool &) mutable {
        if (--*left == 0)
            done.resolve(Done {});
    };
    sales.then(nullptr, finishOne);
    inventory.then(nullptr, finishOne);
    return done;
}

void BusinessReportProvider::resetForSessionEnd()
{
    // Resetting the load states moves their counters on, so an answer still on its way cannot
    // refill the figures dropped below.
    _salesLoad.reset();
    _inventoryLoad.reset();
    _sales.reset();
    _inventory.reset();
    _salesPeriod.reset();
    emit changed();
}
