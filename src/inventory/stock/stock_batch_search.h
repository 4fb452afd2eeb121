#pragma once

#include "stock_batch.h"

#include <QList>
#include <QObject>

class StockSearchField;

/// The batch search behind a stock dialog's search field: Enter or the
/// field's button searches the stock for its text. Only the latest search's
/// answer is handed on; a text under two letters hands on an empty list at once.
class StockBatchSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockBatchSearch)

public:
    /// Owned by `field`.
    explicit StockBatchSearch(StockSearchField *field);
    ~StockBatchSearch() override;

signals:
    /// The batches found replace whatever the dialog listed (empty when the
    /// text is too short or nothing matched).
    void resultsReplaced(const QList<StockBatch> &found);
    /// The latest search could not be read; the list keeps what it had.
    void failed(const QString &message);

public slots:
    /// Searches the field's text again.
    void retry() { _search(); }

private:
    void _search();

    StockSearchField *_field = nullptr;
    int _generation = 0;
};
