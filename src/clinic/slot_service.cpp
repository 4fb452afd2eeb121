/*
 * Posts the slot requests and judges each answer before the caller sees it. A page of slots must
 * pass a check for refusal, a parse and a check against its own counts; adding and deleting share
 * one gate that turns a refusal into a failure. Faults found here arrive as failed futures, so
 * callers handle them in one place.
 */
#include "slot_service.h"

#include "api_service.h"
#include "clinic_json.h"
#include "json_read.h"
#include "read_answer.h"
#include "write_outcome.h"

namespace
{

// A change the backend refused is a failure: callers that only looked for
// an exception reported a refused slot change as done. An answer that says
// neither is a failure of unknown outcome: the slots may have changed.
Future<QJsonObject> refusedAsFailure(const Future<QJsonObject> &answer, const QString &fallback)
{
    // The answer comes after this function has returned, so the fallback text is captured by copy.
    return answer.map([fallback](const QJsonObject &o) {
        if (auto failure = WriteOutcomes::failureOf(o, fallback))
            return Future<QJsonObject>::failed(*failure);
        return Future<QJsonObject>::resolved(o);
    });
}

} // namespace

SlotService::SlotService()
    : _api(ApiService::instance())
{
}

QString SlotService::unreadableAnswer()
{
    return QStringLiteral("Invalid slot data from server");
}

Future<PaginatedSlots> SlotService::getSlots(int doctorId, int pharmacyId, const SlotQuery &query) const
{
    // The limit is fixed and the offset is passed on as given; a caller that wants the next page
    // advances it.
    OrderedJson body = OrderedJson::object(
        { { QStringLiteral("pharmacy_id"), pharmacyId }, { QStringLiteral("doctor_id"), doctorId },
            { QStringLiteral("limit"), kPageSize }, { QStringLiteral("offset"), query.offset } });
    if (query.expired) {
        body.insert(QStringLiteral("expired"), 1);
    } else {
        // An unset `date` is sent as an explicit null, while an unset `date_to` is left out
        // altogether.
        body.insert(QStringLiteral("date"), query.date ? OrderedJson(*query.date) : OrderedJson());
        if (query.dateTo)
            body.insert(QStringLiteral("date_to"), *query.dateTo);
    }
    // Copied out because `query` may be a default temporary that is gone when the answer arrives.
    const int offset = query.offset;
    return _api.post(QStringLiteral("/slots.php"), body).map([offset](const QJsonObject &answer) {
        // Checked first so that a refusal keeps its own message and is not reported as unreadable
        // data.
        if (auto fault = ReadAnswer::listFault(answer, QStringLiteral("slots"), unreadableAnswer()))
            return Future<PaginatedSlots>::failed(*fault);
        auto page = PaginatedSlots::fromJson(answer);
        // The order matters: the page is dereferenced only once it is known to have parsed.
        if (!page || ReadAnswer::pageContradicts(answer, page->slotList.size(), page->totalCount, offset))
            return Future<PaginatedSlots>::failed(ApiException(unreadableAnswer()));
        return Future<PaginatedSlots>::resolved(*page);
    });
}

// The date, times and duration go out as given, with no check here; a refusal by the backend comes
// back as a failed future.
Future<QJsonObject> SlotService::addSlots(int doctorId, int pharmacyId, const QString &slotDate,
    int slotDurationMinutes, const QString &startTime, const QString &endTime) const
{
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("pharmacy_id"), pharmacyId }, { QStringLiteral("doctor_id"), doctorId },
            { QStringLiteral("slot_date"), slotDate }, { QStringLiteral("slot_duration"), slotDurationMinutes },
            { QStringLiteral("start_time"), startTime }, { QStringLiteral("end_time"), endTime } });
    return refusedAsFailure(_api.post(QStringLiteral("/add_slots.php"), body), QStringLiteral("Failed to add slots"));
}

Future<QJsonObject> SlotService::deleteSlots(int doctorId, int pharmacyId, const QList<int> &slotIds) const
{
    // Ids keep their order and any duplicates; an empty list is still posted, as an empty array.
    OrderedJson ids = OrderedJson::array();
    for (int id : slotIds)
        ids.append(id);
    const OrderedJson body = OrderedJson::object({ { QStringLiteral("pharmacy_id"), pharmacyId },
        { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("slot_ids"), ids } });
    return refusedAsFailure(
        _api.post(QStringLiteral("/delete_slots.php"), body), QStringLiteral("Failed to delete slots"));
}
