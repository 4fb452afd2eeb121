/*
 * Checks the pharmacy before the purchase, so when both are missing the error names the pharmacy;
 * on success `error` is left as it was.
 */
#include "sticker_code.h"

std::optional<QString> stickerCode(std::optional<int> pharmacyId, int purchaseId, QString *error)
{
    if (!pharmacyId || *pharmacyId <= 0) {
        if (error)
            *error = QStringLiteral("No pharmacy is logged in");
        return std::nullopt;
    }
    if (purchaseId <= 0) {
        if (error)
            *error = QStringLiteral("This batch has no purchase line");
        return std::nullopt;
    }
    return QStringLiteral("P%1-%2").arg(*pharmacyId).arg(purchaseId);
}
