/*
 * Answers `fetch` from a held detail, a request under way or a new request, in that order. A
 * bill's id moves from `_pending` to `_details` when its answer arrives; a failure only leaves
 * `_pending`, so the next fetch asks again. Each request remembers the `_generation` it started
 * under, which `clear` raises.
 */
#include "sale_detail_cache.h"

SaleDetailCache::SaleDetailCache(QObject *parent)
    : QObject(parent)
{
}

SaleDetailCache::~SaleDetailCache() = default;

Future<SalesService::Detail> SaleDetailCache::fetch(int invoiceId)
{
    auto cached = _details.constFind(invoiceId);
    if (cached != _details.constEnd())
        return Future<SalesService::Detail>::resolved(cached.value());
    auto pending = _pending.constFind(invoiceId);
    if (pending != _pending.constEnd())
        return pending.value();

    Future<SalesService::Detail> out;
    // Entered before the request is sent, so even an answer that came at once would find its entry
    // to remove.
    _pending.insert(invoiceId, out);
    const quint64 generation = _generation;
    _service.detail(invoiceId).then(
        this,
        [this, invoiceId, generation, out](const SalesService::Detail &detail) mutable {
            // A detail asked for before a reload does not refill the emptied cache.
            if (generation == _generation) {
                _pending.remove(invoiceId);
                _details.insert(invoiceId, detail);
            }
            // Outside the check: whoever asked before a `clear` still gets the answer.
            out.resolve(detail);
        },
        [this, invoiceId, generation, out](const ApiException &e) mutable {
            // After a `clear` the entry under this id may belong to a newer request, which an old
            // failure must not remove.
            if (generation == _generation)
                _pending.remove(invoiceId);
            out.reject(e);
        });
    return out;
}

void SaleDetailCache::forget(int invoiceId)
{
    _details.remove(invoiceId);
    _pending.remove(invoiceId);
}

void SaleDetailCache::clear()
{
    ++_generation;
    _details.clear();
    _pending.clear();
}
