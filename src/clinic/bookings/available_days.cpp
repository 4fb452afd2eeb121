/*
 * Collects the days with a free slot by reading the doctor's slots one page after the other. Each
 * load takes a new request number, empties the set and starts at offset 0; the answers add days
 * and ask for the next page until the total is reached.
 */
#include "available_days.h"

#include "booking_calendar.h"
#include "clock.h"
#include "platform.h"
#include "slot_service.h"

#include <QDateTime>

AvailableDays::AvailableDays(QObject *parent)
    : QObject(parent)
{
}

AvailableDays::~AvailableDays() = default;

QSet<QDate> AvailableDays::dates() const
{
    QSet<QDate> out;
    for (const QString &day : _days)
        out.insert(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    return out;
}

void AvailableDays::load(int doctorId, int pharmacyId)
{
    const quint64 request = ++_request;
    _loading = true;
    _days.clear();
    emit changed();
    _fetch(request, doctorId, pharmacyId, 0);
}

void AvailableDays::_fetch(quint64 request, int doctorId, int pharmacyId, int offset)
{
    const QDateTime now = Platform::clock().now();
    SlotQuery query;
    query.date = BookingCalendar::dateKey(now.date());
    query.dateTo = BookingCalendar::dateKey(now.addDays(BookingCalendar::kDaysAhead).date());
    query.offset = offset;
    SlotService()
        .getSlots(doctorId, pharmacyId, query)
        .then(
            this,
            [this, request, doctorId, pharmacyId, offset](const PaginatedSlots &page) {
                // After two quick loads _request is 2, so a late answer carrying 1 must not touch
                // the new set.
                if (request != _request)
                    return;
                for (const SlotModel &s : page.slotList) {
                    if (!s.isBooked && s.slotDate)
                        _days.insert(*s.slotDate);
                }
                const int next = offset + int(page.slotList.size());
                // With 250 slots in pages of 100 the offsets are 0, 100 and 200. An empty page
                // ends the read whatever the total says, as the offset would no longer grow.
                if (!page.slotList.isEmpty() && next < page.totalCount) {
                    emit changed();
                    _fetch(request, doctorId, pharmacyId, next);
                    return;
                }
                _loading = false;
                emit changed();
            },
            [this, request](const ApiException &) {
                if (request != _request)
                    return;
                _loading = false;
                emit changed();
            });
}
