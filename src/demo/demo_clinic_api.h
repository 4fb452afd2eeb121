#pragma once

#include "demo_reply.h"

#include <QString>

#include <optional>

struct DemoPharmacy;
struct DemoRequest;

/// Doctors, slots, bookings, patients, the booking report and the home figures of the demo's server.
namespace DemoClinicApi {

std::optional<DemoReply> answer(DemoPharmacy &p, const DemoRequest &r);

/// Whether `path` is one `answer` takes: those need only the account and the clinic's records.
bool handles(const QString &path);

/// A booking as the lists send it: with its patient, doctor and slot.
QJsonObject bookingRow(const DemoPharmacy &p, const QJsonObject &booking);

} // namespace DemoClinicApi
