/*
 * Turns the editor's rows into a draft and carries drafts to and from JSON. Reading is strict
 * about the JSON kind of a member but fills in missing ones, so an incomplete draft still loads.
 * Each row converts itself through PurchaseRowData, and both directions must agree on the keys and
 * on the form of the times.
 */
#include "purchase_draft.h"

#include "clock.h"
#include "platform.h"
#include "purchase_row.h"

#include <QJsonArray>

#include <cmath>

namespace
{

// Local wall-clock form with milliseconds and no zone offset; readStamp takes it back through the
// ISO format with milliseconds.
QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The result is valid for any input: a full time is kept, a bare date becomes the start of that
// day, and anything else becomes the present moment.
QDateTime readStamp(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            t = d.startOfDay();
    }
    return t.isValid() ? t : Platform::clock().now();
}

// Returns false in every case so that a reader can report and fail in one statement. A null error
// pointer just drops the message.
bool kindError(QString *error, const char *key, const char *kind)
{
    if (error)
        *error = QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind));
    return false;
}

// True with out left empty means the key is absent, which lets the caller tell a missing text from
// an empty one. A JSON null is not absent and fails like a number would.
bool readText(const QJsonObject &o, const char *key, std::optional<QString> &out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isString())
        return kindError(error, key, "a text");
    out = v.toString();
    return true;
}

} // namespace

// Rows are copied as they stand, without validation, since a draft may be unfinished; null
// pointers are skipped.
PurchaseDraft PurchaseDraft::fromEditor(const QString &distributorName, const QDateTime &invoiceDate,
    const QString &invoiceNo, const QList<const PurchaseRow *> &rows, double billDiscount)
{
    PurchaseDraft d;
    d.distributorName = distributorName;
    d.invoiceDate = invoiceDate;
    d.invoiceNo = invoiceNo;
    d.billDiscount = billDiscount;
    for (const PurchaseRow *row : rows)
        if (row)
            d.rows.append(PurchaseRowData::fromRow(*row));
    d.createdAt = Platform::clock().now();
    // Copied instead of reading the clock again, so the two times of a new draft are exactly
    // equal.
    d.updatedAt = d.createdAt;
    return d;
}

std::optional<PurchaseDraft> PurchaseDraft::fromJson(const QJsonObject &json, QString *error)
{
    PurchaseDraft d;
    const QJsonValue id = json.value(QStringLiteral("id"));
    if (!id.isUndefined()) {
        const double n = id.toDouble();
        // JSON numbers are doubles, so 3.0 passes and 2.5 does not. The range must be tested
        // before the cast, because converting a double outside the int range is undefined.
        if (!id.isDouble() || n != std::trunc(n) || std::fabs(n) > 2147483647.0) {
            kindError(error, "id", "an integer");
            return std::nullopt;
        }
        d.id = static_cast<int>(n);
    }

    std::optional<QString> distributor, invoiceNo, invoiceDate, created, updated;
    // Reading stops at the first member of the wrong kind, so the error names that one.
    if (!readText(json, "distributor_name", distributor, error) || !readText(json, "invoice_no", invoiceNo, error)
        || !readText(json, "invoice_date", invoiceDate, error) || !readText(json, "created_at", created, error)
        || !readText(json, "updated_at", updated, error))
        return std::nullopt;
    d.distributorName = distributor.value_or(QString());
    d.invoiceNo = invoiceNo.value_or(QString());
    // A stored "2025-03-31T14:05:00" is cut to midnight of 31 March. A missing date takes the
    // current moment with its time of day.
    d.invoiceDate = invoiceDate ? readStamp(*invoiceDate).date().startOfDay() : Platform::clock().now();
    d.createdAt = created ? readStamp(*created) : Platform::clock().now();
    d.updatedAt = updated ? readStamp(*updated) : Platform::clock().now();

    const QJsonValue discount = json.value(QStringLiteral("bill_discount"));
    if (!discount.isUndefined()) {
        if (!discount.isDouble()) {
            kindError(error, "bill_discount", "a number");
            return std::nullopt;
        }
        d.billDiscount = discount.toDouble();
    }

    const QJsonValue rows = json.value(QStringLiteral("rows"));
    if (!rows.isUndefined()) {
        if (!rows.isArray()) {
            kindError(error, "rows", "a list");
            return std::nullopt;
        }
        for (const QJsonValue &r : rows.toArray()) {
            // An entry that is no object is passed over, whereas an object that PurchaseRowData
            // refuses fails the whole draft.
            if (!r.isObject())
                continue;
            auto row = PurchaseRowData::fromJson(r.toObject(), error);
            if (!row)
                return std::nullopt;
            d.rows.append(*row);
        }
    }
    return d;
}

OrderedJson PurchaseDraft::toJson() const
{
    OrderedJson o = OrderedJson::object();
    // Left out when there is no id, so the draft reads back without one.
    if (id)
        o.insert(QStringLiteral("id"), *id);
    o.insert(QStringLiteral("distributor_name"), distributorName);
    o.insert(QStringLiteral("invoice_no"), invoiceNo);
    o.insert(QStringLiteral("invoice_date"), invoiceDate.date().toString(Qt::ISODate));
    o.insert(QStringLiteral("bill_discount"), billDiscount);
    OrderedJson list = OrderedJson::array();
    for (const PurchaseRowData &r : rows)
        list.append(r.toJson());
    o.insert(QStringLiteral("rows"), list);
    o.insert(QStringLiteral("created_at"), stamp(createdAt));
    o.insert(QStringLiteral("updated_at"), stamp(updatedAt));
    return o;
}
