/*
 * Builds booking records and page answers for a fake backend, and reads the ids back from whatever
 * list the code under test produced. A test composes records with bookingJson, wraps them with
 * bookingsReply, optionally delays the answer, and compares the result through idsOf.
 */
#pragma once

#include "fake_backend.h"
#include "future.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

/// A booking as the backend sends it: {"booking_id": id, "status": status, ...}.
inline QJsonObject bookingJson(int id, const QString &status = QStringLiteral("pending"), int doctorId = 4,
    std::optional<int> slotNumber = std::nullopt, const QString &date = QStringLiteral("2025-03-05"))
{
    // Name and mobile derive from the id so that records can be told apart: id 7 gives "Patient 7"
    // and "9876500007". The id is padded to five digits, so one above 99999 makes the number
    // longer than ten.
    QJsonObject o { { QStringLiteral("booking_id"), id }, { QStringLiteral("status"), status },
        { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("booking_date"), date },
        { QStringLiteral("patient_name"), QStringLiteral("Patient %1").arg(id) },
        { QStringLiteral("patient_mobile"), QStringLiteral("98765%1").arg(id, 5, 10, QLatin1Char('0')) },
        { QStringLiteral("doctor_name"), QStringLiteral("Dr. Mehta") } };
    if (slotNumber)
        o.insert(QStringLiteral("slot_number"), *slotNumber);
    return o;
}

/// A page answer of "/bookings.php".
inline FakeBackend::Reply bookingsReply(
    const QList<QJsonObject> &bookings, std::optional<int> total = std::nullopt, int delayMs = 0)
{
    QJsonArray list;
    for (const QJsonObject &b : bookings)
        list.append(b);
    QJsonObject answer { { QStringLiteral("success"), true }, { QStringLiteral("bookings"), list } };
    // With no total given the key is left out, so a test can also cover an answer that does not
    // say how many bookings there are.
    if (total)
        answer.insert(QStringLiteral("total_count"), *total);
    FakeBackend::Reply reply = FakeBackend::Reply::json(answer);
    reply.delayMs = delayMs;
    return reply;
}

// Works on its own copy, so the same prepared reply can be used both with and without a delay.
inline FakeBackend::Reply delayed(FakeBackend::Reply reply, int delayMs)
{
    reply.delayMs = delayMs;
    return reply;
}

// Accepts any iterable whose items have a bookingId convertible to int. The order is kept, so
// comparing the result checks sorting as well as content.
template <typename List> QList<int> idsOf(const List &items)
{
    QList<int> ids;
    for (const auto &item : items)
        ids.append(item.bookingId);
    return ids;
}
