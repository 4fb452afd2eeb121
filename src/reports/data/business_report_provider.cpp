#include "business_report_provider.h"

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

    Future<bool> done;
    _service.getSalesReport(from, to, pharmacyId)
        .then(
            this,
            [this, id, period, done](const SalesReportData &data) mutable {
                if (id != _salesRequest) {
                    done.resolve(false);
                    return;
                }
                _sales = data;
                _salesPeriod = period;
                ++_salesVersion;
                _salesLoading = false;
                emit changed();
                done.resolve(true);
            },
            [this, id, done](const ApiException &e) mutable {
                if (id != _salesRequest) {
                    done.resolve(false);
                    return;
                }
                _salesError = e.message.isEmpty() ? BusinessReportService::salesFailureText() : e.message;
                _salesLoading = false;
                emit changed();
                done.resolve(true);
            });
    return done;
}

Future<bool> BusinessReportProvider::loadInventory(int pharmacyId)
{
    const quint64 id = ++_inventoryRequest;
    _inventoryLoading = true;
    _inventoryError.reset();
    emit changed();

    Future<bool> done;
    _service.getInventoryReport(pharmacyId)
        .then(
            this,
            [this, id, done](const InventoryReportData &data) mutable {
                if (id != _inventoryRequest) {
                    done.resolve(false);
                    return;
                }
                _inventory = data;
                ++_inventoryVersion;
                _inventoryLoading = false;
                emit changed();
                done.resolve(true);
            },
            [this, id, done](const ApiException &e) mutable {
                if (id != _inventoryRequest) {
                    done.resolve(false);
                    return;
                }
                _inventoryError = e.message.isEmpty() ? BusinessReportService::inventoryFailureText() : e.message;
                _inventoryLoading = false;
                emit changed();
                done.resolve(true);
            });
    return done;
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
