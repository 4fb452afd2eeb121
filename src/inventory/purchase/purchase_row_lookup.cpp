/*
 * Looks up one purchase line by barcode and, when that gives no match or fails, searches the stock
 * by the line's medicine name. Both answers come later, so each callback holds the row through a
 * QPointer and asks `_holds` again before it writes. The outcome of either search goes through the
 * single `report` callback, which resolves the caller's future and shows the toast.
 */
#include "purchase_row_lookup.h"

#include "purchase_fill.h"

#include "purchase_row.h"
#include "toast.h"

#include <QPointer>
#include <QWidget>

PurchaseRowLookup::PurchaseRowLookup(QWidget *form, Holds holds, std::function<void()> filled)
    : QObject(form)
    , _form(form)
    , _holds(std::move(holds))
    , _filled(std::move(filled))
{
}

PurchaseRowLookup::~PurchaseRowLookup() = default;

Future<Done> PurchaseRowLookup::lookup(PurchaseRow *target)
{
    // Nothing to look up: the future is resolved at once and no toast is shown.
    if (!_holds(target) || target->barcodeText().trimmed().isEmpty())
        return Future<Done>::resolved(Done {});
    Future<Done> done;
    QPointer<PurchaseRow> row(target);
    // The outcome is "matched", "history" or, for anything else such as an empty string, not
    // found. A captured future is const inside this lambda, so a copy of it is resolved.
    const auto report = [this, done](const QString &outcome) {
        Future<Done>(done).resolve(Done {});
        if (outcome == QLatin1String("matched"))
            showSuccess(_form, QStringLiteral("Barcode matched — details filled"));
        else if (outcome == QLatin1String("history"))
            showSuccess(_form, QStringLiteral("Filled rate/MRP from your stock history"));
        else
            showError(_form, QStringLiteral("Barcode not found — enter manually"));
    };
    _inventory.barcodeLookup(target->barcodeText().trimmed())
        .then(
            this,
            [this, row, report](const BarcodeLookupResult &result) {
                if (!result.isMatch()) {
                    _fromHistory(row.data(), report);
                    return;
                }
                if (_holds(row.data())) {
                    PurchaseFill::fromLookup(*row, result);
                    _filled();
                }
                report(QStringLiteral("matched"));
            },
            [this, row, report](const ApiException &) { _fromHistory(row.data(), report); });
    return done;
}

void PurchaseRowLookup::_fromHistory(PurchaseRow *target, const std::function<void(const QString &)> &report)
{
    // The order matters: `*target` is formed only after `_holds` has accepted the pointer, which
    // is null if the row was destroyed during the barcode search.
    if (!_holds(target) || !PurchaseFill::wantsHistory(*target)) {
        report(QString());
        return;
    }
    QPointer<PurchaseRow> row(target);
    _inventory.fetchStock(QString(), target->nameText().trimmed())
        .then(
            this,
            [this, row, report](const QList<StockBatch> &batches) {
                // A row removed meanwhile is not written into.
                const bool filled = _holds(row.data()) && PurchaseFill::fromHistory(*row, batches);
                if (filled)
                    _filled();
                report(filled ? QStringLiteral("history") : QString());
            },
            [report](const ApiException &) { report(QString()); });
}
