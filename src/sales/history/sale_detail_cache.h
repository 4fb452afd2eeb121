#pragma once

#include "sales_service.h"

#include <QHash>
#include <QObject>

/// The bills' details the history has fetched, by invoice id, so the detail
/// dialog, the PDF and the print of one bill share one request. `clear()`
/// comes with every reload of the list: an answer asked for before it does
/// not refill the emptied cache.
class SaleDetailCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleDetailCache)

public:
    explicit SaleDetailCache(QObject *parent = nullptr);
    ~SaleDetailCache() override;

    /// The held detail, the request already on its way, or a new request.
    Future<SalesService::Detail> fetch(int invoiceId);
    bool contains(int invoiceId) const { return _details.contains(invoiceId); }
    /// The bill changed on the backend: its next fetch asks again.
    void forget(int invoiceId);
    void clear();

private:
    SalesService _service;
    QHash<int, SalesService::Detail> _details;
    /// Detail requests in flight, so two asks for one bill share one request.
    QHash<int, Future<SalesService::Detail>> _pending;
    /// Bumped by `clear()`; answers of an older one are not kept.
    quint64 _generation = 0;
};
