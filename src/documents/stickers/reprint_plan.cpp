/*
 * Builds an all-or-nothing export plan from the ticked rows. Each row passes the checks in turn,
 * and the first one that fails replaces the whole plan with an error, so labels and codes gathered
 * so far are dropped.
 */
#include "reprint_plan.h"

#include "sticker_count.h"
#include "sticker_sheet.h"

namespace
{

QString noPurchaseLink(const QString &name)
{
    return QStringLiteral("\u201c") + name
        + QStringLiteral("\u201d has no purchase link \u2014 open Stock \u2192 Edit first");
}

ReprintPlan refused(const QString &why)
{
    // Starts from an empty plan, so a refusal carries neither labels nor codes to store.
    ReprintPlan plan;
    plan.error = why;
    return plan;
}

} // namespace

ReprintPlan ReprintPlan::of(const QList<QJsonObject> &rows, ReprintRows::Kind kind, const QHash<int, QString> &copies,
    std::optional<int> pharmacyId, const QString &failure)
{
    ReprintPlan plan;
    QList<StickerCopies> entries;
    for (const QJsonObject &row : rows) {
        auto label = StickerLabel::fromStock(row);
        if (!label)
            return refused(failure);
        if (label->purchaseId() < 1)
            return refused(noPurchaseLink(label->itemName()));
        if (label->barcode().trimmed().isEmpty()) {
            // A code without the pharmacy id would be stored against no pharmacy.
            if (!pharmacyId || *pharmacyId < 1)
                return refused(QStringLiteral("No pharmacy is logged in, so no new sticker codes were made and "
                                              "nothing was printed \u2014 log in again"));
            // Pharmacy 3 and purchase 45 give "P3-45". Rows that already have a code keep it and
            // add nothing to `newCodes`.
            label->setBarcode(QStringLiteral("P%1-%2").arg(*pharmacyId).arg(label->purchaseId()));
            plan.newCodes.append({ label->purchaseId(), label->barcode() });
        }
        // Checked after the code is set, because a label can be refused for its code too.
        if (const auto refusal = stickerRefusal(*label))
            return refused(*refusal);
        // A row without a count field yields an empty text, read as 0 and raised to 1 sticker.
        entries.append({ stickerCount(copies.value(ReprintRows::rowKey(row, kind)), 0), *label });
    }
    plan.labels = expandCopies(entries);
    return plan;
}
