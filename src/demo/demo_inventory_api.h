#pragma once

#include "demo_reply.h"

#include <optional>

struct DemoPharmacy;
struct DemoRequest;

/// Stock, purchase bills, distributors, returns and the phone link of the demo's server.
namespace DemoInventoryApi {

std::optional<DemoReply> answer(DemoPharmacy &p, const DemoRequest &r);

} // namespace DemoInventoryApi
