#pragma once

#include "app_context.h"
#include "auth_provider.h"

#include <optional>

/// The signed-in pharmacy, which the booking views send with each request.
inline std::optional<int> currentPharmacy()
{
    return AppContext::instance().auth().pharmacyId();
}
