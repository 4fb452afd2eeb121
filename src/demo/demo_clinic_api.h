#pragma once

#include "demo_reply.h"

#include <optional>

struct DemoPharmacy;
struct DemoRequest;

/// Doctors, slots, bookings, patients, the booking report and the home figures of the demo's server.
namespace DemoClinicApi {

std::optional<DemoReply> answer(DemoPharmacy &p, const DemoRequest &r);

/// A booking as the lists send it: with its patient, doctor and slot.
QJsonObject bookingRow(const DemoPharmacy &p, const QJsonObject &booking);

} // namespace DemoClinicApi
