#pragma once

#include "demo_reply.h"

#include <optional>

struct DemoPharmacy;
struct DemoRequest;

/// Sale bills and the business reports of the demo's server.
namespace DemoSalesApi {

std::optional<DemoReply> answer(DemoPharmacy &p, const DemoRequest &r);

} // namespace DemoSalesApi
