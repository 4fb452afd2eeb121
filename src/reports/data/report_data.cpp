/*
 * Reads the booking report from the parsed answer: the counts, then the bookings, then the checks
 * that compare the two, giving none as soon as something does not fit. The list has to be complete
 * before repeats, its length and capping are judged. The wording of the note for money figures
 * taken from a partial list is here too.
 */
#include "report_data.h"

#include "json_read.h"
#include "read_answer.h"

#include <QJsonArray>

namespace
{

bool textOrAbsent(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isUndefined() || v.isNull() || v.isString();
}

} // namespace

ReportSummary ReportSummary::fromJson(const QJsonObject &o)
{
    ReportSummary s;
    s.total = Json::toInt(o.value(QStringLiteral("total")));
    s.pending = Json::toInt(o.value(QStringLiteral("pending")));
    s.confirmed = Json::toInt(o.value(QStringLiteral("confirmed")));
    s.completed = Json::toInt(o.value(QStringLiteral("completed")));
    s.cancelled = Json::toInt(o.value(QStringLiteral("cancelled")));
    return s;
}

std::optional<ReportData> ReportData::fromJson(const QJsonObject &answer)
{
    ReportData data;
    const QJsonValue summary = answer.value(QStringLiteral("summary"));
    if (summary.isObject())
        data.summary = ReportSummary::fromJson(summary.toObject());
    else if (!summary.isUndefined() && !summary.isNull())
        return std::nullopt;
    // Counts that were not sent are 0 by now, so only a number really given below 0 is refused.
    const ReportSummary &s = data.summary;
    if (s.total < 0 || s.pending < 0 || s.confirmed < 0 || s.completed < 0 || s.cancelled < 0)
        return std::nullopt;

    const QJsonValue bookings = answer.value(QStringLiteral("bookings"));
    if (bookings.isArray()) {
        const QJsonArray list = bookings.toArray();
        data.bookings.reserve(list.size());
        for (const QJsonValue &entry : list) {
            if (!entry.isObject())
                return std::nullopt;
            const QJsonObject o = entry.toObject();
            auto booking = BookingModel::fromJson(o);
            if (!booking)
                return std::nullopt;
            if (o.contains(QStringLiteral("booking_source")))
                data.hasSource = true;
            data.bookings.append(std::move(*booking));
        }
    } else if (!bookings.isUndefined() && !bookings.isNull()) {
        return std::nullopt;
    }

    // One booking repeated to thousands of rows would be counted and summed
    // over and over; a list longer than the total it came with cannot be true.
    if (ReadAnswer::repeatsId(data.bookings, [](const BookingModel &b) { return b.bookingId; }))
        return std::nullopt;
    // Only a total that was sent can contradict the list; a missing one reads as 0, and a single
    // booking would already be too many. A total of 5 with 6 bookings gives none, with 5 it
    // passes.
    if (summary.isObject() && Json::isPresent(summary.toObject(), QStringLiteral("total"))
        && data.bookings.size() > data.summary.total)
        return std::nullopt;

    // The dates are checked for their kind only; their text is not kept in the report.
    if (!textOrAbsent(answer, QStringLiteral("date_from")) || !textOrAbsent(answer, QStringLiteral("date_to")))
        return std::nullopt;

    const QJsonValue capped = answer.value(QStringLiteral("list_capped"));
    // Either sign is enough: the flag, or 500 bookings for a total of 812. A "list_capped" of 1 or
    // "true" is not a JSON bool and does not count.
    data.listCapped = (capped.isBool() && capped.toBool()) || data.bookings.size() < data.summary.total;
    return data;
}

QString cappedMoneyNote(bool listCapped, int held, int total)
{
    if (!listCapped)
        return QString();
    // A list can be marked capped without a larger total, for example when no total was sent and
    // it reads as 0; the note then leaves the total out.
    if (total > held)
        return QStringLiteral("Money figures cover the first %1 of %2 bookings").arg(held).arg(total);
    return QStringLiteral("Money figures cover the first %1 bookings only").arg(held);
}
