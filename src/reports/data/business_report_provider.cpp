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
    const quint64 id = ++_salesRequest;
    const DateRange period { from, to };
    _salesLoading = true;
    _salesError.reset();
    emit changed();

    return landLatest(
        this, _service.getSalesReport(from, to, pharmacyId), _salesRequest, id,
        [this, period](const SalesReportData &data) {
            _sales = data;
            _salesPeriod = period;
            ++_salesVersion;
            _salesLoading = false;
            emit changed();
        },
        [this](const ApiException &e) {
            _salesError = e.message.isEmpty() ? BusinessReportService::salesFailureText() : e.message;
            _salesLoading = false;
            emit changed();
        });
}

Future<bool> BusinessReportProvider::loadInventory(int pharmacyId)
{
    const quint64 id = ++_inventoryRequest;
    _inventoryLoading = true;
    _inventoryError.reset();
    emit changed();

    return landLatest(
        this, _service.getInventoryReport(pharmacyId), _inventoryRequest, id,
        [this](const InventoryReportData &data) {
            _inventory = data;
            ++_inventoryVersion;
            _inventoryLoading = false;
            emit changed();
        },
        [this](const ApiException &e) {
            _inventoryError = e.message.isEmpty() ? BusinessReportService::inventoryFailureText() : e.message;
            _inventoryLoading = false;
            emit changed();
        });
}

Future<Done> BusinessReportProvider::loadAll(int pharmacyId, const QDateTime &from, const QDateTime &to)
{
    Future<bool> sales = loadSales(pharmacyId, from, to);
    Future<bool> inventory = loadInventory(pharmacyId);
    Future<Done> done;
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
    ++_salesRequest;
    ++_inventoryRequest;
    _sales.reset();
    _inventory.reset();
    _salesPeriod.reset();
    ++_salesVersion;
    ++_inventoryVersion;
    _salesLoading = false;
    _inventoryLoading = false;
    _salesError.reset();
    _inventoryError.reset();
    emit changed();
}
