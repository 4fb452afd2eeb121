#pragma once

#include "demo_reply.h"

#include <QString>

#include <optional>

struct DemoPharmacy;
struct DemoRequest;

/// Login, profile, password, logo, booking-message texts, invoice design and the update feed of the demo's server.
namespace DemoAccountApi {

std::optional<DemoReply> answer(DemoPharmacy &p, const DemoRequest &r);

/// Whether `path` is one `answer` takes: those need only the pharmacy's account.
bool handles(const QString &path);

} // namespace DemoAccountApi
