#pragma once

#include "future.h"

#include <QObject>
#include <QString>

#include <optional>

/// What the counter hands a customer when a bill is printed: the A4 invoice
/// in the chosen design, or a receipt for a roll printer of one width.
enum class BillPrintout { a4Invoice, receipt80, receipt58 };

/// The bill print-out chosen on this computer, kept in the encrypted store as
/// "bill_printout" ("a4", "receipt80" or "receipt58"). The printer on the
/// counter belongs to the machine, not to the pharmacy, so the choice is
/// never sent to the backend. Reading and writing the store fail silently:
/// the choice stays.
class BillPrintoutProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillPrintoutProvider)

public:
    explicit BillPrintoutProvider(QObject *parent = nullptr);
    ~BillPrintoutProvider() override;

    BillPrintout printout() const { return _printout; }

    /// Reads the stored choice; completes after notifying (also when nothing was stored).
    Future<Done> init();
    /// Completes once the store has been written (or refused the write).
    Future<Done> setPrintout(BillPrintout printout);

    static QString storedWord(BillPrintout printout);
    /// None for a word that names no print-out.
    static std::optional<BillPrintout> fromStoredWord(const QString &word);
    /// "A4 invoice", "Receipt 80 mm", "Receipt 58 mm".
    static QString label(BillPrintout printout);

signals:
    void changed();

private:
    BillPrintout _printout = BillPrintout::a4Invoice;
    /// Bumped by every choice: a store read that ends after one is stale.
    quint64 _generation = 0;
};
