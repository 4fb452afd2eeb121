/*
 * Answers the clinic requests of a demo server: doctors, time slots, bookings, patients, reports
 * and home counts. `answer` dispatches on the path to one function per group, which filters or
 * edits the JSON record lists in DemoPharmacy and returns a DemoReply. Whether a slot is taken is
 * not stored on the slot; it is worked out from the bookings that are not cancelled, so changing a
 * booking is enough to free or take one. Dates and times are kept as text in ISO order and
 * compared as strings. Edits check the request first and write afterwards, so a refusal leaves the
 * records as they were.
 */
#include "demo_clinic_api.h"

#include "demo_json.h"
#include "demo_money.h"
#include "demo_pharmacy.h"
#include "demo_request.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using DemoJson::contains;
using DemoJson::intOf;
using DemoJson::numberOf;
using DemoJson::textOf;

namespace {

// These keys serve the stored records, the request fields and the replies alike, so changing one
// changes all three.
const QString kStatus = QStringLiteral("status");
const QString kDate = QStringLiteral("booking_date");
const QString kSlotId = QStringLiteral("slot_id");
const QString kDoctorId = QStringLiteral("doctor_id");
const QString kPatientId = QStringLiteral("patient_id");
const QString kBookingId = QStringLiteral("booking_id");

// Gives "yyyy-MM-dd", whose text order is also date order; the range tests below compare such
// strings directly.
QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// Linear search returning the first match, or null. The pointer refers into `list` and must not be
// used after that list is changed.
const QJsonObject *findConst(const QList<QJsonObject> &list, const QString &key, int id)
{
    for (const QJsonObject &o : list) {
        if (o.value(key).toInt() == id)
            return &o;
    }
    return nullptr;
}

/// Records by id, for one request: the lists are long in the large demo.
struct Lookup
{
    // The pointers refer to elements of the pharmacy's lists, so a Lookup must not outlive a
    // change to patients, doctors or slots.
    QHash<int, const QJsonObject *> patients;
    QHash<int, const QJsonObject *> doctors;
    QHash<int, const QJsonObject *> slotById;

    explicit Lookup(const DemoPharmacy &p)
    {
        for (const QJsonObject &o : p.patients)
            patients.insert(o.value(kPatientId).toInt(), &o);
        for (const QJsonObject &o : p.doctors)
            doctors.insert(o.value(kDoctorId).toInt(), &o);
        for (const QJsonObject &o : p.timeSlots)
            slotById.insert(o.value(kSlotId).toInt(), &o);
    }
};

// Joins a booking with its patient, doctor and slot for display. A record that no longer exists
// leaves its fields out instead of failing, which is how bookings of a deleted patient can still
// be listed.
QJsonObject rowOf(const Lookup &lookup, const QJsonObject &booking)
{
    QJsonObject row = booking;
    // The reply carries the patient's name, code and mobile in place of the internal id.
    row.remove(kPatientId);
    if (const QJsonObject *patient = lookup.patients.value(booking.value(kPatientId).toInt())) {
        row.insert(QStringLiteral("patient_name"), patient->value(QStringLiteral("patient_name")));
        row.insert(QStringLiteral("patient_code"), patient->value(QStringLiteral("patient_code")));
        row.insert(QStringLiteral("patient_mobile"), textOf(patient->value(QStringLiteral("mobile_number"))));
    }
    if (const QJsonObject *doctor = lookup.doctors.value(booking.value(kDoctorId).toInt())) {
        row.insert(QStringLiteral("doctor_name"), doctor->value(QStringLiteral("doctor_name")));
        row.insert(QStringLiteral("doctor_code"), doctor->value(QStringLiteral("doctor_code")));
        row.insert(QStringLiteral("doctor_specialization"), doctor->value(QStringLiteral("specialization")));
        row.insert(QStringLiteral("doctor_qualification"), doctor->value(QStringLiteral("qualification")));
    }
    // A booking without a slot has a null slot_id, which reads as 0; unless a slot has that id,
    // the row gets no slot_number.
    if (const QJsonObject *slot = lookup.slotById.value(booking.value(kSlotId).toInt()))
        row.insert(QStringLiteral("slot_number"), slot->value(QStringLiteral("slot_number")));
    return row;
}

// The one test that decides whether a booking still holds its slot and counts in the totals.
bool isCancelled(const QJsonObject &b)
{
    return b.value(kStatus).toString() == QLatin1String("cancelled");
}

// Slot ids seen in bookings. One id can be in both sets, when a cancelled booking's slot was taken
// again.
struct SlotState
{
    QSet<int> booked;
    QSet<int> cancelled;
};

// Reads every booking once, so that listing many slots needs only set lookups rather than a scan
// of the bookings for each slot. It is a snapshot and does not follow later changes.
SlotState slotState(const DemoPharmacy &p)
{
    SlotState s;
    for (const QJsonObject &b : p.bookings) {
        const int slot = b.value(kSlotId).toInt();
        // Bookings that were moved off the grid have no slot to mark.
        if (slot <= 0)
            continue;
        if (isCancelled(b))
            s.cancelled.insert(slot);
        else
            s.booked.insert(slot);
    }
    return s;
}

QJsonObject slotRow(const QJsonObject &slot, const SlotState &state)
{
    QJsonObject row = slot;
    const int id = slot.value(kSlotId).toInt();
    row.insert(QStringLiteral("is_booked"), state.booked.contains(id));
    // Reported only while nobody holds the slot: with one cancelled and one live booking,
    // is_booked is true and this is false.
    row.insert(QStringLiteral("has_cancelled_booking"), !state.booked.contains(id) && state.cancelled.contains(id));
    return row;
}

// Scans the bookings as they stand now, so it also sees changes made earlier in the same request.
// `ignoreBooking` names a booking whose own hold does not count, which lets it keep its slot when
// rescheduled.
bool slotIsFree(const DemoPharmacy &p, int slotId, int ignoreBooking = 0)
{
    if (slotId <= 0)
        return true; // a booking moved off the grid holds no slot
    for (const QJsonObject &b : p.bookings) {
        if (b.value(kSlotId).toInt() == slotId && !isCancelled(b) && b.value(kBookingId).toInt() != ignoreBooking)
            return false;
    }
    return true;
}

/// What the counts read of a booking, read once per answer: a QJsonObject
/// hands out each text as a new string, and the large demo's home counts
/// ten thousand bookings a dozen times over.
struct BookingFacts
{
    QString date;
    QString status;
    int doctorId = 0;
    double paid = 0;
};

// Takes one pass over the bookings and copies the few fields that the counts need. The result is a
// snapshot, to be built anew for each answer.
QList<BookingFacts> bookingFacts(const DemoPharmacy &p)
{
    QList<BookingFacts> facts;
    facts.reserve(p.bookings.size());
    for (const QJsonObject &b : p.bookings)
        facts.append({b.value(kDate).toString(), b.value(kStatus).toString(), b.value(kDoctorId).toInt(),
                      b.value(QStringLiteral("paid_amount")).toDouble()});
    return facts;
}

// Counts bookings from `from` to `to`, both days included. Doctor 0 means every doctor and an
// empty status means every status except cancelled, which is left out whatever is asked for.
int countBookings(const QList<BookingFacts> &facts, int doctorId, const QDate &from, const QDate &to,
                  const QString &status = {})
{
    int n = 0;
    // Formatted once before the loop, so each booking costs only text comparisons.
    const QString a = iso(from);
    const QString b = iso(to);
    for (const BookingFacts &f : facts) {
        if ((doctorId == 0 || f.doctorId == doctorId) && f.date >= a && f.date <= b
            && f.status != QLatin1String("cancelled") && (status.isEmpty() || f.status == status))
            ++n;
    }
    return n;
}

// A Get lists the doctors with their booking counts and coming slot days; any other kind of
// request adds, edits or deactivates one according to its action.
DemoReply doctors(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.kind == ApiRequest::Kind::Get) {
        const QDate today = r.today();
        // Both snapshots are taken once and shared by all the doctors in the loop.
        const SlotState state = slotState(p);
        const QList<BookingFacts> facts = bookingFacts(p);
        QJsonArray list;
        for (const QJsonObject &d : std::as_const(p.doctors)) {
            const int id = d.value(kDoctorId).toInt();
            QStringList upcoming;
            QString nearest;
            for (const QJsonObject &s : std::as_const(p.timeSlots)) {
                const QString date = s.value(QStringLiteral("slot_date")).toString();
                // Days before today are skipped, but a slot from earlier today still passes,
                // because only the date is compared.
                if (s.value(kDoctorId).toInt() != id || date < iso(today))
                    continue;
                // Each day is listed once however many slots it has, and a fully booked day is
                // listed too.
                if (!upcoming.contains(date))
                    upcoming.append(date);
                // The earliest day with an unbooked slot. If the 3rd is full and the 4th has one
                // free, the 3rd and 4th are both upcoming but the nearest is the 4th. A slot with
                // only cancelled bookings counts as free.
                if (!state.booked.contains(s.value(kSlotId).toInt()) && (nearest.isEmpty() || date < nearest))
                    nearest = date;
            }
            // Slots are stored in the order they were added, not by date, so the days need sorting
            // here.
            std::sort(upcoming.begin(), upcoming.end());
            QJsonObject row = d;
            row.insert(QStringLiteral("today_bookings"), countBookings(facts, id, today, today));
            row.insert(QStringLiteral("tomorrow_bookings"), countBookings(facts, id, today.addDays(1), today.addDays(1)));
            // Today plus six days makes seven, counted forward from today rather than by calendar
            // week.
            row.insert(QStringLiteral("week_bookings"), countBookings(facts, id, today, today.addDays(6)));
            // Null tells the client that no free slot is ahead.
            row.insert(QStringLiteral("nearest_slot_date"), nearest.isEmpty() ? QJsonValue() : QJsonValue(nearest));
            row.insert(QStringLiteral("upcoming_slot_dates"), QJsonArray::fromStringList(upcoming));
            list.append(row);
        }
        return DemoReply::success({{QStringLiteral("doctors"), list}});
    }
    const QString action = r.action();
    const QString name = r.text(QStringLiteral("doctor_name")).trimmed();
    // Checked before the doctor is looked up, so an edit with an empty name gets this message even
    // for an unknown id.
    if ((action == QLatin1String("add") || action == QLatin1String("edit")) && name.isEmpty())
        return DemoReply::refused(QStringLiteral("Doctor name is required"));
    if ((action == QLatin1String("add") || action == QLatin1String("edit")) && r.number(QStringLiteral("consultation_fee")) < 0)
        return DemoReply::refused(QStringLiteral("Consultation fee cannot be negative"));
    // Shared by add and edit. It writes each of these fields whether or not the request carries
    // it, and leaves the id, the code and is_active alone.
    auto fill = [&r, &name](QJsonObject &d) {
        d.insert(QStringLiteral("doctor_name"), name);
        d.insert(QStringLiteral("specialization"), r.text(QStringLiteral("specialization")));
        d.insert(QStringLiteral("qualification"), r.text(QStringLiteral("qualification")));
        d.insert(QStringLiteral("mobile_number"), r.text(QStringLiteral("mobile_number")));
        d.insert(QStringLiteral("consultation_fee"), _r2(numberOf(r.value(QStringLiteral("consultation_fee")))));
    };
    if (action == QLatin1String("add")) {
        // The id is drawn after the checks, so a refused add uses none up. The code pads it to
        // three digits: 7 gives DR007, and 1000 gives DR1000.
        const int id = p.nextDoctorId++;
        QJsonObject d{{kDoctorId, id},
                      {QStringLiteral("doctor_code"), QStringLiteral("DR%1").arg(id, 3, 10, QChar(u'0'))},
                      {QStringLiteral("is_active"), 1}};
        fill(d);
        p.doctors.append(d);
        return DemoReply::success({{kDoctorId, id}, {QStringLiteral("message"), QStringLiteral("Doctor added")}});
    }
    // The remaining actions need an existing doctor, so an unknown action with an unknown id is
    // answered as a missing doctor.
    QJsonObject *d = DemoPharmacy::find(p.doctors, kDoctorId, r.integer(kDoctorId));
    if (!d)
        return DemoReply::refused(QStringLiteral("Doctor not found"));
    if (action == QLatin1String("edit")) {
        fill(*d);
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Doctor updated")}});
    }
    if (action == QLatin1String("delete")) {
        // Deactivated, not removed: the doctor's bookings keep their name.
        d->insert(QStringLiteral("is_active"), 0);
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Doctor deactivated")}});
    }
    return DemoReply::unknown(QStringLiteral("/doctors.php action ") + action);
}

// Date and end time as one sortable text. An end of "24:00:00" sorts after 23:59:59 of its own day
// and before 00:00:00 of the next, so a slot ending at midnight stays in order.
QString slotEnd(const QJsonObject &s)
{
    return s.value(QStringLiteral("slot_date")).toString() + u' ' + s.value(QStringLiteral("end_time")).toString();
}

// Lists one doctor's slots in one of two modes: those already over, or those within a range of
// days. Sorting and paging are shared.
DemoReply slotPage(DemoPharmacy &p, const DemoRequest &r)
{
    const int doctorId = r.integer(kDoctorId);
    const SlotState state = slotState(p);
    // Has the same layout as slotEnd, so the two can be compared as text.
    const QString now = r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QList<QJsonObject> list;
    const bool expired = r.integer(QStringLiteral("expired")) == 1;
    const QString from = r.text(QStringLiteral("date"));
    // Without date_to the range is the single day `date`.
    const QString to = r.has(QStringLiteral("date_to")) ? r.text(QStringLiteral("date_to")) : from;
    for (const QJsonObject &s : std::as_const(p.timeSlots)) {
        if (s.value(kDoctorId).toInt() != doctorId)
            continue;
        const QString date = s.value(QStringLiteral("slot_date")).toString();
        // The expired mode ignores the dates in the request. A slot counts as over once its end,
        // not its start, lies before now.
        if (expired ? slotEnd(s) < now : (date >= from && date <= to))
            list.append(slotRow(s, state));
    }
    auto key = [](const QJsonObject &s) { return slotEnd(s); };
    // Expired slots come latest first, the others earliest first; slots with the same end keep
    // their stored order.
    std::stable_sort(list.begin(), list.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return expired ? key(a) > key(b) : key(a) < key(b);
    });
    // A negative offset is read as the start of the list.
    const int offset = std::max(0, r.integer(QStringLiteral("offset")));
    const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 200;
    // total_count is taken before paging: with 450 matches, offset 400 and limit 200, the page has
    // 50 slots and the count is still 450.
    return DemoReply::success({{QStringLiteral("slots"), DemoJson::arrayOf(list.mid(offset, limit))},
                               {QStringLiteral("total_count"), int(list.size())}});
}

/// Minutes from midnight of a time of day ("09:30", "09:30:00"); "24:00" is the day's end, as a
/// database's time column reads it. -1 for anything else.
int minutesOf(const QString &text)
{
    // Static, so the pattern is built only once. The seconds are optional and a one-digit hour is
    // accepted.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Has to come before the range check, which would turn hour 24 away. Only an exact 24:00
    // passes; 24:01 gives -1.
    if (h == 24 && min == 0 && sec == 0)
        return 24 * 60;
    if (h > 23 || min > 59 || sec > 59)
        return -1;
    // Seconds are checked but then dropped: "09:30:45" gives 570.
    return h * 60 + min;
}

// Cuts the span from start_time to end_time into slots of slot_duration minutes and stores those
// that do not collide with the doctor's slots of that day.
DemoReply addSlots(DemoPharmacy &p, const DemoRequest &r)
{
    const int doctorId = r.integer(kDoctorId);
    if (!findConst(p.doctors, kDoctorId, doctorId))
        return DemoReply::refused(QStringLiteral("Doctor not found"));
    const QString date = r.text(QStringLiteral("slot_date"));
    const int length = r.integer(QStringLiteral("slot_duration"));
    const int start = minutesOf(r.text(QStringLiteral("start_time")));
    const int end = minutesOf(r.text(QStringLiteral("end_time")));
    // An unreadable start is caught as negative; an unreadable end is -1 and so fails `end <=
    // start`. The length must be positive, or the loop below would never advance.
    if (!QDate::fromString(date, Qt::ISODate).isValid() || length <= 0 || start < 0 || end <= start)
        return DemoReply::refused(QStringLiteral("Invalid slot details"));
    // A new slot may not overlap one the doctor already has that day.
    QList<std::pair<int, int>> existing;
    // Holds the highest slot number the doctor has that day, so that new slots continue from it
    // instead of repeating numbers.
    int number = 0;
    for (const QJsonObject &s : std::as_const(p.timeSlots)) {
        if (s.value(kDoctorId).toInt() == doctorId && s.value(QStringLiteral("slot_date")).toString() == date) {
            existing.append({minutesOf(s.value(QStringLiteral("start_time")).toString()),
                             minutesOf(s.value(QStringLiteral("end_time")).toString())});
            number = std::max(number, s.value(QStringLiteral("slot_number")).toInt());
        }
    }
    int added = 0;
    // Only whole slots are made. From 09:00 to 10:00 with 25 minutes, m is 540 and then 565; at
    // 590 the end would be 615, past 600, so two slots are made and ten minutes stay unused.
    for (int m = start; m + length <= end; m += length) {
        // Slots that merely touch do not overlap: against an existing 540 to 570, a new 570 to 600
        // fails `570 < 570` and is kept. The new slots need no check among themselves, since each
        // starts where the one before ended.
        const bool overlaps = std::any_of(existing.cbegin(), existing.cend(), [m, length](const auto &e) {
            return m < e.second && e.first < m + length;
        });
        // A collision drops that one slot; the following ones keep their place in the grid and are
        // not shifted to fill the gap.
        if (overlaps)
            continue;
        // Pads to the stored form, so that text order is time order: 570 gives "09:30:00", and
        // 1440 gives "24:00:00", which minutesOf reads back.
        auto text = [](int minutes) {
            return QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
        };
        p.timeSlots.append(QJsonObject{{kSlotId, p.nextSlotId++}, {kDoctorId, doctorId},
                                   {QStringLiteral("slot_date"), date}, {QStringLiteral("start_time"), text(m)},
                                   {QStringLiteral("end_time"), text(m + length)},
                                   {QStringLiteral("slot_number"), ++number}});
        // Counts what was really stored, which can be fewer than the span would hold.
        ++added;
    }
    if (added == 0)
        return DemoReply::refused(QStringLiteral("No new slots: they overlap existing ones"));
    return DemoReply::success({{QStringLiteral("added"), added},
                               {QStringLiteral("message"), QStringLiteral("%1 slots added").arg(added)}});
}

// Deletes the requested slots of one doctor but keeps those with a live booking. Part of the
// request may succeed, and the reply then tells how many were kept.
DemoReply deleteSlots(DemoPharmacy &p, const DemoRequest &r)
{
    // A set, so an id sent twice is handled once.
    QSet<int> ids;
    for (const QJsonValue &v : r.body.value(QStringLiteral("slot_ids")).toArray())
        ids.insert(intOf(v));
    // One snapshot is enough, as the loop removes slots and leaves the bookings untouched.
    const SlotState state = slotState(p);
    int deleted = 0;
    int kept = 0;
    // Runs backwards because removeAt shifts the later elements down; the indices still to be
    // visited stay right.
    for (qsizetype i = p.timeSlots.size() - 1; i >= 0; --i) {
        const int id = p.timeSlots[i].value(kSlotId).toInt();
        // A slot of another doctor is passed over and counted neither as deleted nor as kept, so a
        // request with only such ids ends in "Slots not found".
        if (!ids.contains(id) || p.timeSlots[i].value(kDoctorId).toInt() != r.integer(kDoctorId))
            continue;
        // Only a booking that is not cancelled protects a slot.
        if (state.booked.contains(id)) {
            ++kept;
            continue;
        }
        p.timeSlots.removeAt(i);
        ++deleted;
    }
    // An error only if nothing was deleted. With five slots asked for and two booked, the reply is
    // a success reading "3 slots deleted, 2 booked slots kept".
    if (deleted == 0 && kept > 0)
        return DemoReply::refused(QStringLiteral("Booked slots cannot be deleted"));
    if (deleted == 0)
        return DemoReply::refused(QStringLiteral("Slots not found"));
    QString message = QStringLiteral("%1 slots deleted").arg(deleted);
    if (kept > 0)
        message += QStringLiteral(", %1 booked slots kept").arg(kept);
    return DemoReply::success({{QStringLiteral("deleted"), deleted}, {QStringLiteral("message"), message}});
}

// Latest day first, but within a day the earliest time first. The list is taken by value, so the
// caller's own order is not disturbed unless it assigns the result.
QList<QJsonObject> sortedBookings(QList<QJsonObject> list)
{
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString da = a.value(kDate).toString(), db = b.value(kDate).toString();
        if (da != db)
            return da > db;
        return a.value(QStringLiteral("booking_time")).toString() < b.value(QStringLiteral("booking_time")).toString();
    });
    return list;
}

// Lists bookings that pass every filter given, joined with patient and doctor details, then sorts
// and pages them.
DemoReply bookings(DemoPharmacy &p, const DemoRequest &r)
{
    // Several statuses may be sent at once, as in "pending,confirmed". An empty text yields an
    // empty list, which means no filter.
    const QStringList statuses = r.has(kStatus) ? r.text(kStatus).split(u',', Qt::SkipEmptyParts) : QStringList();
    const QString search = r.text(QStringLiteral("search")).trimmed();
    QList<QJsonObject> rows;
    // Built once for the whole list, so that each row costs hash lookups instead of searches
    // through the record lists.
    const Lookup lookup(p);
    for (const QJsonObject &b : std::as_const(p.bookings)) {
        if (!statuses.isEmpty() && !statuses.contains(b.value(kStatus).toString()))
            continue;
        if (r.has(QStringLiteral("date")) && b.value(kDate).toString() != r.text(QStringLiteral("date")))
            continue;
        if (r.integer(kDoctorId) > 0 && b.value(kDoctorId).toInt() != r.integer(kDoctorId))
            continue;
        if (r.integer(kPatientId) > 0 && b.value(kPatientId).toInt() != r.integer(kPatientId))
            continue;
        // Joined before the search, because the patient's and doctor's names are not in the
        // booking itself, and after the cheaper filters, so that rows they reject are not built.
        QJsonObject row = rowOf(lookup, b);
        if (!search.isEmpty() && !contains(row.value(QStringLiteral("patient_name")).toString(), search)
            && !contains(row.value(QStringLiteral("patient_mobile")).toString(), search)
            && !contains(row.value(QStringLiteral("booking_code")).toString(), search)
            && !contains(row.value(QStringLiteral("doctor_name")).toString(), search))
            continue;
        rows.append(row);
    }
    // Sorting has to come before paging, or each page would be in order only within itself.
    rows = sortedBookings(rows);
    const int offset = std::max(0, r.integer(QStringLiteral("offset")));
    const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 200;
    return DemoReply::success({{QStringLiteral("bookings"), DemoJson::arrayOf(rows.mid(offset, limit))},
                               {QStringLiteral("total_count"), int(rows.size())}});
}

// The statuses accepted when a booking is added or its status is changed. Cancelled is the one
// that gives the slot back.
const QStringList &bookingStatuses()
{
    static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("confirmed"), QStringLiteral("completed"),
                                      QStringLiteral("cancelled"), QStringLiteral("no_show")};
    return statuses;
}

// With a fee of 500, paying 0 gives pending, 200 gives partial and 500 gives paid. With no fee,
// any positive payment gives paid and none gives pending.
QString paymentStatusOf(double paid, double fee)
{
    if (paid <= 0)
        return QStringLiteral("pending");
    return fee > 0 && paid < fee ? QStringLiteral("partial") : QStringLiteral("paid");
}

// Creates a booking for an existing doctor, patient and free slot. All checks come before the
// booking id is drawn, so refused requests leave no gap in the numbering.
DemoReply addBooking(DemoPharmacy &p, const DemoRequest &r)
{
    const QJsonObject *doctor = findConst(p.doctors, kDoctorId, r.integer(kDoctorId));
    if (!doctor)
        return DemoReply::refused(QStringLiteral("Doctor not found"));
    if (!findConst(p.patients, kPatientId, r.integer(kPatientId)))
        return DemoReply::refused(QStringLiteral("Patient not found"));
    const QJsonObject *slot = findConst(p.timeSlots, kSlotId, r.integer(kSlotId));
    // The slot has to belong to the chosen doctor; another doctor's slot is answered as if it did
    // not exist.
    if (!slot || slot->value(kDoctorId) != doctor->value(kDoctorId))
        return DemoReply::refused(QStringLiteral("Slot not found"));
    if (!slotIsFree(p, slot->value(kSlotId).toInt()))
        return DemoReply::refused(QStringLiteral("This slot is already booked"));
    // A fee in the request replaces the doctor's usual one for this booking. It is stored with the
    // booking, so a later change to the doctor's fee does not alter it.
    const double fee = _r2(r.has(QStringLiteral("consultation_fee")) ? r.number(QStringLiteral("consultation_fee"))
                                                                     : doctor->value(QStringLiteral("consultation_fee")).toDouble());
    const double paid = _r2(r.number(QStringLiteral("paid_amount")));
    if (fee < 0 || paid < 0)
        return DemoReply::refused(QStringLiteral("Amounts cannot be negative"));
    const QString status = r.has(kStatus) ? r.text(kStatus) : QStringLiteral("pending");
    if (!bookingStatuses().contains(status))
        return DemoReply::refused(QStringLiteral("Invalid status"));
    const int id = p.nextBookingId++;
    // Padded to five digits: id 42 gives BK00042.
    const QString code = QStringLiteral("BK%1").arg(id, 5, 10, QChar(u'0'));
    // Day and time are copied from the slot, not read from the request, so they agree with it at
    // creation.
    p.bookings.append(QJsonObject{
        {kBookingId, id},
        {QStringLiteral("booking_code"), code},
        {kDate, slot->value(QStringLiteral("slot_date"))},
        {QStringLiteral("booking_time"), slot->value(QStringLiteral("start_time"))},
        {kStatus, status},
        {QStringLiteral("payment_status"), paymentStatusOf(paid, fee)},
        {QStringLiteral("consultation_fee"), fee},
        {QStringLiteral("paid_amount"), paid},
        {QStringLiteral("booking_notes"), r.text(QStringLiteral("booking_notes"))},
        {kPatientId, r.integer(kPatientId)},
        {kDoctorId, r.integer(kDoctorId)},
        {kSlotId, slot->value(kSlotId)},
        {QStringLiteral("booking_source"), QStringLiteral("manual")},
    });
    return DemoReply::success({{kBookingId, id}, {QStringLiteral("booking_code"), code},
                               {QStringLiteral("message"), QStringLiteral("Booking created")}});
}

// Serves three paths that act on one existing booking: deletion, a status change, and an update
// that is either a payment or a reschedule. The path is checked again here to tell them apart.
DemoReply changeBooking(DemoPharmacy &p, const DemoRequest &r)
{
    QJsonObject *b = DemoPharmacy::find(p.bookings, kBookingId, r.integer(kBookingId));
    if (!b)
        return DemoReply::refused(QStringLiteral("Booking not found"));
    if (r.path == QLatin1String("/delete_booking.php")) {
        // The id is copied out first because `b` points into the list that removeIf changes.
        // Deleting a booking also frees its slot, since occupancy is derived from the bookings.
        const int id = b->value(kBookingId).toInt();
        p.bookings.removeIf([id](const QJsonObject &o) { return o.value(kBookingId).toInt() == id; });
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Booking deleted")}});
    }
    if (r.path == QLatin1String("/update_booking_status.php")) {
        const QString status = r.text(kStatus);
        if (!bookingStatuses().contains(status))
            return DemoReply::refused(QStringLiteral("Invalid status"));
        // A cancelled booking gives its slot back; it cannot be reopened onto a slot someone else took.
        if (isCancelled(*b) && status != QLatin1String("cancelled") && !slotIsFree(p, b->value(kSlotId).toInt()))
            return DemoReply::refused(QStringLiteral("The slot has been booked by someone else"));
        // Changing the status to cancelled is all it takes to free the slot; slot_id stays on the
        // booking, so reopening can test whether that slot is still free.
        b->insert(kStatus, status);
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Status updated")}});
    }
    const QString action = r.action();
    if (action == QLatin1String("payment")) {
        const double paid = _r2(r.number(QStringLiteral("paid_amount")));
        if (paid < 0)
            return DemoReply::refused(QStringLiteral("Enter 0 or more"));
        // Replaces the amount paid so far rather than adding to it.
        b->insert(QStringLiteral("paid_amount"), paid);
        // A payment status in the request takes precedence; otherwise it follows from the new
        // amount and the fee stored on the booking.
        b->insert(QStringLiteral("payment_status"),
                  r.has(QStringLiteral("payment_status")) ? r.text(QStringLiteral("payment_status"))
                                                         : paymentStatusOf(paid, b->value(QStringLiteral("consultation_fee")).toDouble()));
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Payment updated")}});
    }
    if (action == QLatin1String("reschedule")) {
        const QString date = r.text(kDate);
        if (!QDate::fromString(date, Qt::ISODate).isValid())
            return DemoReply::refused(QStringLiteral("Invalid date"));
        const QString status = b->value(kStatus).toString();
        if (status != QLatin1String("pending") && status != QLatin1String("confirmed"))
            return DemoReply::refused(QStringLiteral("Only pending or confirmed bookings can be rescheduled"));
        const int time = minutesOf(r.text(QStringLiteral("booking_time")));
        // minutesOf accepts 24:00 as the end of a day, but no booking can start then, so 1440 is
        // refused here.
        if (time < 0 || time >= 24 * 60)
            return DemoReply::refused(QStringLiteral("Invalid time"));
        // The old slot is given up either way: a new one is taken when named, else the booking keeps only its day and time.
        QJsonValue slotId;
        if (r.has(kSlotId)) {
            // The slot must lie on the requested day and belong to the booking's own doctor;
            // rescheduling does not change the doctor.
            const QJsonObject *slot = findConst(p.timeSlots, kSlotId, r.integer(kSlotId));
            if (!slot || slot->value(QStringLiteral("slot_date")).toString() != date
                || slot->value(kDoctorId) != b->value(kDoctorId))
                return DemoReply::refused(QStringLiteral("Slot not found"));
            // The booking's own hold is ignored, so naming the slot it already has is not refused
            // as taken.
            if (!slotIsFree(p, slot->value(kSlotId).toInt(), b->value(kBookingId).toInt()))
                return DemoReply::refused(QStringLiteral("This slot is already booked"));
            slotId = slot->value(kSlotId);
        }
        // Written only after every check has passed. Without a new slot this stores null, which
        // reads back as 0 and makes slotIsFree treat the booking as holding nothing.
        b->insert(kSlotId, slotId);
        b->insert(kDate, date);
        b->insert(QStringLiteral("booking_time"), r.text(QStringLiteral("booking_time")));
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Booking rescheduled")}});
    }
    return DemoReply::unknown(r.path + QStringLiteral(" action ") + action);
}

// A Get lists one doctor's bookings of a day that are not cancelled, as candidates for moving; any
// other kind moves the chosen bookings to a new date.
DemoReply bulkUpdate(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.kind == ApiRequest::Kind::Get) {
        const int doctorId = r.integer(kDoctorId);
        const QString date = r.text(kDate);
        QList<QJsonObject> rows;
        for (const QJsonObject &b : std::as_const(p.bookings)) {
            if (b.value(kDoctorId).toInt() != doctorId || b.value(kDate).toString() != date || isCancelled(b))
                continue;
            // The patient may have been deleted since; name and phone are then null and the
            // booking is still listed.
            const QJsonObject *patient = findConst(p.patients, kPatientId, b.value(kPatientId).toInt());
            rows.append(QJsonObject{{kBookingId, b.value(kBookingId)},
                                    {QStringLiteral("patient_name"), patient ? patient->value(QStringLiteral("patient_name")) : QJsonValue()},
                                    {QStringLiteral("patient_phone"), patient ? patient->value(QStringLiteral("mobile_number")) : QJsonValue()},
                                    {QStringLiteral("booking_time"), b.value(QStringLiteral("booking_time"))},
                                    {kStatus, b.value(kStatus)}});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("booking_time")).toString() < b.value(QStringLiteral("booking_time")).toString();
        });
        return DemoReply::success({{QStringLiteral("appointments"), DemoJson::arrayOf(rows)}});
    }
    const QString newDate = r.text(QStringLiteral("new_date"));
    if (!QDate::fromString(newDate, Qt::ISODate).isValid())
        return DemoReply::refused(QStringLiteral("Invalid date"));
    const QJsonArray ids = r.body.value(QStringLiteral("booking_ids")).toArray();
    if (ids.isEmpty())
        return DemoReply::refused(QStringLiteral("Choose the bookings to move"));
    QJsonArray moved;
    QJsonArray failed;
    // Each booking is moved on its own: one that fails is reported with its reason, and the others
    // still go ahead.
    for (const QJsonValue &v : ids) {
        QJsonObject *b = DemoPharmacy::find(p.bookings, kBookingId, intOf(v));
        if (!b) {
            failed.append(QJsonObject{{kBookingId, intOf(v)}, {QStringLiteral("reason"), QStringLiteral("Not found")}});
            continue;
        }
        // The first free slot of the same doctor on the new date.
        const QJsonObject *target = nullptr;
        // Slots are not stored by time, so all are examined and the earliest start wins. Occupancy
        // is read afresh because the moves made so far count: with 09:00 and 09:15 free, the first
        // live booking gets 09:00 and the second 09:15.
        for (const QJsonObject &s : std::as_const(p.timeSlots)) {
            if (s.value(kDoctorId) == b->value(kDoctorId) && s.value(QStringLiteral("slot_date")).toString() == newDate
                && slotIsFree(p, s.value(kSlotId).toInt()) && (!target || s.value(QStringLiteral("start_time")).toString()
                                                                             < target->value(QStringLiteral("start_time")).toString()))
                target = &s;
        }
        if (!target) {
            failed.append(QJsonObject{{kBookingId, b->value(kBookingId)}, {QStringLiteral("reason"), QStringLiteral("No free slot")}});
            continue;
        }
        // Date, slot and time change together, so that the booking matches its new slot and the
        // next round sees it as taken.
        b->insert(kDate, newDate);
        b->insert(kSlotId, target->value(kSlotId));
        b->insert(QStringLiteral("booking_time"), target->value(QStringLiteral("start_time")));
        moved.append(b->value(kBookingId));
    }
    // A success even when no booking could be moved; the client has to read failed_ids.
    return DemoReply::success({{QStringLiteral("moved_ids"), moved}, {QStringLiteral("failed_ids"), failed},
                               {QStringLiteral("message"), QStringLiteral("%1 appointment(s) moved").arg(moved.size())}});
}

QJsonObject patientRow(const DemoPharmacy &p, const QJsonObject &patient)
{
    QJsonObject row = patient;
    const int id = patient.value(kPatientId).toInt();
    // Counts every booking of the patient, cancelled ones included, by scanning the whole booking
    // list.
    row.insert(QStringLiteral("total_bookings"),
               int(std::count_if(p.bookings.cbegin(), p.bookings.cend(),
                                 [id](const QJsonObject &b) { return b.value(kPatientId).toInt() == id; })));
    return row;
}

// Reduces a number to its last ten digits so that different spellings compare equal: "+1 (555)
// 010-0199" gives 5550100199. A shorter number comes back short, which callers detect by testing
// for a size of 10.
QString digitsOf(const QString &mobile)
{
    QString d;
    for (QChar c : mobile) {
        if (c.isDigit())
            d += c;
    }
    return d.right(10);
}

// Serves four patient paths: the list, search-or-create, update and delete. The last two share the
// lookup by id further down.
DemoReply patients(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.path == QLatin1String("/patients_list.php")) {
        const QString search = r.text(QStringLiteral("search")).trimmed();
        QList<QJsonObject> rows;
        // New patients are appended, so walking backwards lists the latest added first.
        for (auto it = p.patients.crbegin(); it != p.patients.crend(); ++it) {
            if (search.isEmpty() || contains(it->value(QStringLiteral("patient_name")).toString(), search)
                || contains(it->value(QStringLiteral("mobile_number")).toString(), search)
                || contains(it->value(QStringLiteral("patient_code")).toString(), search))
                rows.append(*it);
        }
        const int offset = std::max(0, r.integer(QStringLiteral("offset")));
        const int limit = r.has(QStringLiteral("limit")) ? r.integer(QStringLiteral("limit")) : 50;
        QJsonArray page;
        // Bookings are counted only for the patients on this page, as each count scans all the
        // bookings.
        for (const QJsonObject &o : rows.mid(offset, limit))
            page.append(patientRow(p, o));
        return DemoReply::success({{QStringLiteral("patients"), page}, {QStringLiteral("total_count"), int(rows.size())}});
    }
    if (r.path == QLatin1String("/patients.php")) {
        if (r.action() != QLatin1String("search_or_create"))
            return DemoReply::unknown(QStringLiteral("/patients.php action ") + r.action());
        const QString mobile = digitsOf(r.text(QStringLiteral("mobile")));
        if (mobile.size() != 10)
            return DemoReply::refused(QStringLiteral("Enter a valid 10-digit mobile number"));
        const QString name = r.text(QStringLiteral("name")).trimmed();
        for (const QJsonObject &o : std::as_const(p.patients)) {
            // Number and name must both match, so people sharing a phone get separate records.
            // Without a name, the first patient with that number is taken.
            if (digitsOf(o.value(QStringLiteral("mobile_number")).toString()) == mobile
                && (name.isEmpty() || o.value(QStringLiteral("patient_name")).toString().compare(name, Qt::CaseInsensitive) == 0))
                return DemoReply::success({{QStringLiteral("patient"), patientRow(p, o)}, {QStringLiteral("created"), false}});
        }
        // With no name the request is only a search, so nothing is created.
        if (name.isEmpty())
            return DemoReply::refused(QStringLiteral("Patient not found"));
        // The code pads the id to four digits: 42 gives PT0042.
        const int id = p.nextPatientId++;
        p.patients.append(QJsonObject{{kPatientId, id},
                                      {QStringLiteral("patient_name"), name},
                                      {QStringLiteral("patient_code"), QStringLiteral("PT%1").arg(id, 4, 10, QChar(u'0'))},
                                      {QStringLiteral("mobile_number"), mobile},
                                      {QStringLiteral("address"), QJsonValue()},
                                      {QStringLiteral("age"), QJsonValue()},
                                      {QStringLiteral("gender"), QJsonValue()},
                                      {QStringLiteral("blood_group"), QJsonValue()},
                                      {QStringLiteral("created_at"), r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        return DemoReply::success({{QStringLiteral("patient"), patientRow(p, p.patients.last())}, {QStringLiteral("created"), true}});
    }
    QJsonObject *patient = DemoPharmacy::find(p.patients, kPatientId, r.integer(kPatientId));
    if (!patient)
        return DemoReply::refused(QStringLiteral("Patient not found"));
    if (r.path == QLatin1String("/update_patient.php")) {
        const QString name = r.text(QStringLiteral("patient_name")).trimmed();
        // The ten digits are only a test; the number is then stored as it was typed, and later
        // searches reduce it with digitsOf again.
        if (name.isEmpty() || digitsOf(r.text(QStringLiteral("mobile_number"))).size() != 10)
            return DemoReply::refused(QStringLiteral("Name and a 10-digit mobile number are required"));
        patient->insert(QStringLiteral("patient_name"), name);
        patient->insert(QStringLiteral("mobile_number"), r.text(QStringLiteral("mobile_number")));
        // A field that is absent from the request keeps its stored value; one that is sent
        // replaces it.
        for (const char *key : {"address", "gender", "blood_group"}) {
            if (r.body.contains(QLatin1String(key)))
                patient->insert(QLatin1String(key), r.text(QLatin1String(key)));
        }
        // Handled apart from the loop because age is stored as a number, not as text.
        if (r.body.contains(QStringLiteral("age")))
            patient->insert(QStringLiteral("age"), r.integer(QStringLiteral("age")));
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Patient updated")}});
    }
    // Deleting: the patient's bookings stay, as the server keeps its history.
    const int id = patient->value(kPatientId).toInt();
    // Uses the id copied beforehand, since `patient` points into the list being changed.
    p.patients.removeIf([id](const QJsonObject &o) { return o.value(kPatientId).toInt() == id; });
    return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Patient deleted")}});
}

// Lists the bookings between two dates, both included, with counts by status. Doctor 0 covers all
// doctors.
DemoReply bookingReport(DemoPharmacy &p, const DemoRequest &r)
{
    const QString from = r.text(QStringLiteral("date_from"));
    const QString to = r.text(QStringLiteral("date_to"));
    const int doctorId = r.integer(kDoctorId);
    QList<QJsonObject> rows;
    QHash<QString, int> counts;
    const Lookup lookup(p);
    for (const QJsonObject &b : std::as_const(p.bookings)) {
        const QString d = b.value(kDate).toString();
        if (d < from || d > to || (doctorId > 0 && b.value(kDoctorId).toInt() != doctorId))
            continue;
        rows.append(rowOf(lookup, b));
        // Counted over all matching bookings, before the list is cut, so the summary stays
        // complete when the list is capped.
        ++counts[b.value(kStatus).toString()];
    }
    // Sorted before the cut, so a capped list keeps the latest days.
    rows = sortedBookings(rows);
    // The total also includes no_show, which has no entry of its own: with 10 bookings and one
    // no_show, the four counts add up to 9.
    const int total = int(rows.size());
    constexpr int kCap = 5000;
    // With 5200 matches, the total is 5200, the list holds 5000 and list_capped is true.
    const bool capped = rows.size() > kCap;
    return DemoReply::success({{QStringLiteral("date_from"), from},
                               {QStringLiteral("date_to"), to},
                               {QStringLiteral("summary"),
                                QJsonObject{{QStringLiteral("total"), total},
                                            {QStringLiteral("pending"), counts.value(QStringLiteral("pending"))},
                                            {QStringLiteral("confirmed"), counts.value(QStringLiteral("confirmed"))},
                                            {QStringLiteral("completed"), counts.value(QStringLiteral("completed"))},
                                            {QStringLiteral("cancelled"), counts.value(QStringLiteral("cancelled"))}}},
                               {QStringLiteral("bookings"), DemoJson::arrayOf(rows.mid(0, kCap))},
                               {QStringLiteral("list_capped"), capped}});
}

// Adds up what was paid on bookings dated within the range, both days included. The booking's day
// decides, not the day of payment, and cancelled bookings are left out.
double paidBetween(const QList<BookingFacts> &facts, const QDate &from, const QDate &to)
{
    const QString a = iso(from);
    const QString b = iso(to);
    double sum = 0;
    for (const BookingFacts &f : facts) {
        if (f.date >= a && f.date <= b && f.status != QLatin1String("cancelled"))
            sum += f.paid;
    }
    return sum;
}

DemoReply dashboard(DemoPharmacy &p, const DemoRequest &r)
{
    const QDate today = r.today();
    // Qt numbers the days from Monday as 1 to Sunday as 7: a Wednesday goes back 1 - 3 = -2 days,
    // and a Sunday goes back 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QList<BookingFacts> facts = bookingFacts(p);
    const QString todayText = iso(today);
    int pending = 0, confirmed = 0, completed = 0;
    for (const BookingFacts &f : facts) {
        // Pending covers today and everything after it, while confirmed and completed count
        // today's bookings alone.
        if (f.status == QLatin1String("pending") && f.date >= todayText)
            ++pending;
        if (f.date == todayText) {
            confirmed += f.status == QLatin1String("confirmed") ? 1 : 0;
            completed += f.status == QLatin1String("completed") ? 1 : 0;
        }
    }
    // Deactivated doctors stay in the list, so its size would be too high.
    const int activeDoctors = int(std::count_if(p.doctors.cbegin(), p.doctors.cend(), [](const QJsonObject &d) {
        return d.value(QStringLiteral("is_active")).toInt() == 1;
    }));
    // The week's bookings run from Monday through Sunday, coming days included, whereas the
    // revenue sums for week and month stop at today.
    return DemoReply::success(
        {{QStringLiteral("pharmacy_name"), p.profile.value(QStringLiteral("name"))},
         {QStringLiteral("bookings"),
          QJsonObject{{QStringLiteral("today"), countBookings(facts, 0, today, today)},
                      {QStringLiteral("tomorrow"), countBookings(facts, 0, today.addDays(1), today.addDays(1))},
                      {QStringLiteral("pending"), pending},
                      {QStringLiteral("confirmed"), confirmed},
                      {QStringLiteral("completed"), completed},
                      {QStringLiteral("week_count"), countBookings(facts, 0, monday, monday.addDays(6))},
                      {QStringLiteral("revenue_today"), paidBetween(facts, today, today)},
                      {QStringLiteral("revenue_week"), paidBetween(facts, monday, today)},
                      {QStringLiteral("revenue_month"), paidBetween(facts, QDate(today.year(), today.month(), 1), today)},
                      {QStringLiteral("patients_count"), int(p.patients.size())},
                      {QStringLiteral("doctors_count"), activeDoctors}}}});
}

// Gives the booking counts of each active doctor, all taken from one snapshot of the bookings.
DemoReply doctorSummary(DemoPharmacy &p, const DemoRequest &r)
{
    const QDate today = r.today();
    const QList<BookingFacts> facts = bookingFacts(p);
    QJsonArray list;
    for (const QJsonObject &d : std::as_const(p.doctors)) {
        const int id = d.value(kDoctorId).toInt();
        if (d.value(QStringLiteral("is_active")).toInt() != 1)
            continue;
        // The two week figures look opposite ways: on the 10th, week_total covers the 10th to the
        // 16th and week_completed the 4th to the 10th.
        list.append(QJsonObject{{kDoctorId, id},
                                {QStringLiteral("doctor_name"), d.value(QStringLiteral("doctor_name"))},
                                {QStringLiteral("specialization"), d.value(QStringLiteral("specialization"))},
                                {QStringLiteral("today"), countBookings(facts, id, today, today)},
                                {QStringLiteral("tomorrow"), countBookings(facts, id, today.addDays(1), today.addDays(1))},
                                {QStringLiteral("week_total"), countBookings(facts, id, today, today.addDays(6))},
                                {QStringLiteral("week_completed"),
                                 countBookings(facts, id, today.addDays(-6), today, QStringLiteral("completed"))}});
    }
    return DemoReply::success({{QStringLiteral("doctors"), list}});
}

} // namespace

// Joins a single booking for callers outside this file. It indexes all patients, doctors and slots
// on each call, so a loop over many bookings should share one Lookup, as the lists above do. The
// temporary lasts until the row has been copied out.
QJsonObject DemoClinicApi::bookingRow(const DemoPharmacy &p, const QJsonObject &booking)
{
    return rowOf(Lookup(p), booking);
}

bool DemoClinicApi::handles(const QString &path)
{
    // Built on the first call and matched exactly. A path added to `answer` has to be added here
    // as well.
    static const QStringList paths{
        QStringLiteral("/doctors.php"),          QStringLiteral("/slots.php"),
        QStringLiteral("/add_slots.php"),        QStringLiteral("/delete_slots.php"),
        QStringLiteral("/bookings.php"),         QStringLiteral("/add_booking.php"),
        QStringLiteral("/delete_booking.php"),   QStringLiteral("/update_booking_status.php"),
        QStringLiteral("/update_booking.php"),   QStringLiteral("/bulk_update_date.php"),
        QStringLiteral("/patients_list.php"),    QStringLiteral("/patients.php"),
        QStringLiteral("/update_patient.php"),   QStringLiteral("/delete_patient.php"),
        QStringLiteral("/reports.php"),          QStringLiteral("/dashboard_overview.php"),
        QStringLiteral("/doctor_bookings_summary.php")};
    return paths.contains(path);
}

std::optional<DemoReply> DemoClinicApi::answer(DemoPharmacy &p, const DemoRequest &r)
{
    const QString &path = r.path;
    if (path == QLatin1String("/doctors.php"))
        return doctors(p, r);
    if (path == QLatin1String("/slots.php"))
        return slotPage(p, r);
    if (path == QLatin1String("/add_slots.php"))
        return addSlots(p, r);
    if (path == QLatin1String("/delete_slots.php"))
        return deleteSlots(p, r);
    if (path == QLatin1String("/bookings.php"))
        return bookings(p, r);
    if (path == QLatin1String("/add_booking.php"))
        return addBooking(p, r);
    // The three paths share the lookup of the booking by id, so they go to one function, which
    // reads the path again.
    if (path == QLatin1String("/delete_booking.php") || path == QLatin1String("/update_booking_status.php")
        || path == QLatin1String("/update_booking.php"))
        return changeBooking(p, r);
    if (path == QLatin1String("/bulk_update_date.php"))
        return bulkUpdate(p, r);
    if (path == QLatin1String("/patients_list.php") || path == QLatin1String("/patients.php")
        || path == QLatin1String("/update_patient.php") || path == QLatin1String("/delete_patient.php"))
        return patients(p, r);
    if (path == QLatin1String("/reports.php"))
        return bookingReport(p, r);
    if (path == QLatin1String("/dashboard_overview.php"))
        return dashboard(p, r);
    if (path == QLatin1String("/doctor_bookings_summary.php"))
        return doctorSummary(p, r);
    // No value tells the caller that the path does not belong to this group; a known path with an
    // unknown action gets a reply instead.
    return std::nullopt;
}
