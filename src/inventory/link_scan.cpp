/*
 * Checks the kinds of all members before it converts any, so a wrong kind rejects the scan while
 * an unusable count merely falls back to 1.
 */
#include "link_scan.h"

#include "barcode_text.h"

#include <cmath>

namespace
{

constexpr double kMaxScanQty = 100000;

} // namespace

std::optional<LinkScan> LinkScan::fromJson(const QJsonObject &json)
{
    const QJsonValue scanId = json.value(QStringLiteral("scan_id"));
    // The id is checked but not kept: 7.0 passes, 7.5 fails.
    if (!scanId.isUndefined() && (!scanId.isDouble() || scanId.toDouble() != std::trunc(scanId.toDouble())))
        return std::nullopt;
    const QJsonValue target = json.value(QStringLiteral("target"));
    const QJsonValue barcode = json.value(QStringLiteral("barcode"));
    const QJsonValue qty = json.value(QStringLiteral("qty"));
    if ((!target.isUndefined() && !target.isString()) || (!barcode.isUndefined() && !barcode.isString())
        || (!qty.isUndefined() && !qty.isDouble()))
        return std::nullopt;

    LinkScan scan;
    if (target.isString())
        scan.target = target.toString();
    scan.barcode = cleanBarcode(barcode.toString());
    if (qty.isDouble()) {
        // Checked before the integer conversion: a phone's NaN or 1e12 is no count.
        const double n = std::trunc(qty.toDouble());
        // The range is tested on the truncated number, so 100000.7 is accepted as 100000, while
        // 0.9 becomes 0 and then 1.
        scan.qty = std::isfinite(n) && n >= 1 && n <= kMaxScanQty ? static_cast<int>(n) : 1;
    }
    return scan;
}
