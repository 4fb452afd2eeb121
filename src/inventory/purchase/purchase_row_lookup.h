#pragma once

#include "future.h"
#include "inventory_service.h"

#include <QObject>

#include <functional>

class PurchaseRow;
class QWidget;

/// Fills a purchase line from its barcode: the medicine's details on a
/// match, else rate and MRP from the pharmacy's own stock history. The
/// outcome is told as a toast on the form. A row the form no longer holds
/// when an answer comes is left alone.
class PurchaseRowLookup final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseRowLookup)

public:
    using Holds = std::function<bool(const PurchaseRow *row)>;

    /// Lives as long as `form`; `filled` runs after a row was written into.
    PurchaseRowLookup(QWidget *form, Holds holds, std::function<void()> filled);
    ~PurchaseRowLookup() override;

    /// Resolves when the lookup is over, whatever it found.
    Future<Done> lookup(PurchaseRow *row);

private:
    void _fromHistory(PurchaseRow *row, const std::function<void(const QString &outcome)> &report);

    QWidget *_form;
    Holds _holds;
    std::function<void()> _filled;
    InventoryService _inventory;
};
