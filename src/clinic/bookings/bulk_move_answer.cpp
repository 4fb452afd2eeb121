/*
 * Turns the backend's reply to a bulk date move into lists of moved and failed bookings, then into
 * a verdict and texts. fromJson() fills the struct, and outcome(), failedIds() and the text
 * methods work from those two lists, not from the success flag or the message.
 */
#include "bulk_move_answer.h"

#include "clinic_json.h"
#include "json_read.h"

#include <QJsonArray>
#include <QStringList>

BulkMoveAnswer BulkMoveAnswer::fromJson(const QJsonObject &answer)
{
    BulkMoveAnswer out;
    out.success = Json::isSuccess(answer);
    out.message = ClinicJson::message(answer);
    for (const QJsonValue &v : Json::toArray(answer.value(QStringLiteral("moved_ids")))) {
        // Ids of 0 or below are dropped and the set folds repeats, so [12, "12", 0] counts as one
        // moved booking.
        const int id = Json::toInt(v);
        if (id > 0)
            out.movedIds.insert(id);
    }
    for (const QJsonValue &v : Json::toArray(answer.value(QStringLiteral("failed_ids")))) {
        Failed f;
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            f.bookingId = Json::toInt(o.value(QStringLiteral("booking_id")));
            f.reason = ClinicJson::optTextForm(o.value(QStringLiteral("reason"))).value_or(QString());
        } else if (v.isDouble() || v.isString()) {
            f.bookingId = Json::toInt(v);
        } else {
            continue;
        }
        if (f.reason.trimmed().isEmpty())
            f.reason = QStringLiteral("skipped");
        // An entry without a usable id still counts in outcome() and the texts; failedIds() leaves
        // it out.
        out.failed.append(f);
    }
    return out;
}

BulkMoveAnswer::Outcome BulkMoveAnswer::outcome() const
{
    if (!movedIds.isEmpty())
        return failed.isEmpty() ? Outcome::moved : Outcome::partial;
    return failed.isEmpty() ? Outcome::moved : Outcome::nothingMoved;
}

QList<int> BulkMoveAnswer::failedIds() const
{
    QList<int> ids;
    for (const Failed &f : failed) {
        if (f.bookingId > 0 && !ids.contains(f.bookingId))
            ids.append(f.bookingId);
    }
    return ids;
}

QString BulkMoveAnswer::failedDetails() const
{
    QStringList parts;
    for (const Failed &f : failed)
        parts << QStringLiteral("#%1: %2").arg(f.bookingId).arg(f.reason);
    return parts.join(QStringLiteral(", "));
}

QString BulkMoveAnswer::summary() const
{
    // The details go in last, because a further arg() would replace a "%1" that occurs inside a
    // reason.
    return QStringLiteral("%1 moved, %2 skipped (%3)").arg(movedIds.size()).arg(failed.size()).arg(failedDetails());
}

QString BulkMoveAnswer::nothingMovedText() const
{
    return QStringLiteral("Nothing moved: %1 skipped (%2)").arg(failed.size()).arg(failedDetails());
}
