/*
 * Searches the stock for the field's text and drops an answer that a later search has overtaken. A
 * run takes the next generation number, and both callbacks compare theirs with the current one
 * before touching the field or emitting.
 */
#include "stock_batch_search.h"

#include "inventory_service.h"
#include "stock_search_field.h"

StockBatchSearch::StockBatchSearch(StockSearchField *field)
    : QObject(field)
    , _field(field)
{
    connect(field, &StockSearchField::searchRequested, this, &StockBatchSearch::_search);
}

StockBatchSearch::~StockBatchSearch() = default;

void StockBatchSearch::_search()
{
    const QString q = _field->text().trimmed();
    // Raised before the length check, so a text cut to one letter also outdates a search still
    // running, whose late answer cannot refill the list.
    const int generation = ++_generation;
    if (q.size() < 2) {
        _field->setSearching(false);
        emit resultsReplaced({});
        return;
    }
    _field->setSearching(true);
    InventoryService()
        .fetchStock(QString(), q)
        .then(
            this,
            [this, generation](const QList<StockBatch> &found) {
                if (generation != _generation)
                    return; // a newer search was asked for; its answer sets the list
                _field->setSearching(false);
                emit resultsReplaced(found);
            },
            [this, generation](const ApiException &e) {
                if (generation != _generation)
                    return;
                _field->setSearching(false);
                emit failed(e.message.isEmpty() ? tr("Failed to load stock") : e.message);
            });
}
