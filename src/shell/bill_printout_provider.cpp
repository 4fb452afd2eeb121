/*
 * Holds the chosen print-out in memory and mirrors it to the secure store as a short word. init
 * loads that word, while setPrintout changes the value and notifies before its write ends. Both
 * use the generation counter, so a slow read cannot undo a newer choice.
 */
#include "bill_printout_provider.h"

#include "platform.h"
#include "secure_store.h"

namespace
{
const QString kPrintoutKey = QStringLiteral("bill_printout");
}

BillPrintoutProvider::BillPrintoutProvider(QObject *parent)
    : QObject(parent)
{
}

BillPrintoutProvider::~BillPrintoutProvider() = default;

QString BillPrintoutProvider::storedWord(BillPrintout printout)
{
    switch (printout) {
    case BillPrintout::receipt80: return QStringLiteral("receipt80");
    case BillPrintout::receipt58: return QStringLiteral("receipt58");
    case BillPrintout::a4Invoice: break;
    }
    return QStringLiteral("a4");
}

std::optional<BillPrintout> BillPrintoutProvider::fromStoredWord(const QString &word)
{
    // Comparing with storedWord keeps both directions in step; a new enum value must join this
    // list, or its word reads back as none.
    for (BillPrintout p : { BillPrintout::a4Invoice, BillPrintout::receipt80, BillPrintout::receipt58 })
        if (word == storedWord(p))
            return p;
    return std::nullopt;
}

QString BillPrintoutProvider::label(BillPrintout printout)
{
    switch (printout) {
    case BillPrintout::receipt80: return QStringLiteral("Receipt 80 mm");
    case BillPrintout::receipt58: return QStringLiteral("Receipt 58 mm");
    case BillPrintout::a4Invoice: break;
    }
    return QStringLiteral("A4 invoice");
}

Future<Done> BillPrintoutProvider::init()
{
    Future<Done> result;
    // If the read starts at generation 0 and setPrintout raises it to 1 meanwhile, the captured 0
    // no longer matches and the stored word is ignored.
    const quint64 generation = _generation;
    Platform::secureStore().read(kPrintoutKey).then(
        this,
        [this, result, generation](const std::optional<QString> &value) mutable {
            // A choice made while the store was being read is newer than what it held.
            if (generation == _generation && value)
                if (const auto stored = fromStoredWord(*value))
                    _printout = *stored;
            emit changed();
            result.resolve(Done{});
        },
        [result](const ApiException &) mutable { result.resolve(Done{}); });
    return result;
}

Future<Done> BillPrintoutProvider::setPrintout(BillPrintout printout)
{
    ++_generation;
    _printout = printout;
    emit changed();
    return Platform::secureStore().write(kPrintoutKey, storedWord(printout)).recover([](const ApiException &) {
        return Done{};
    });
}
