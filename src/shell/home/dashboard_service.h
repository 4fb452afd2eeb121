#pragma once

#include "dashboard_model.h"
#include "doctor_bookings_summary.h"
#include "future.h"

#include <QList>

/// The home's two backend summaries. A failure carries the client's text or
/// a refusal's message, else "Failed to load dashboard": for a refusal
/// without one, an overview without its "bookings" figures or a summary
/// without its "doctors" list (each unless it says "success": true), a
/// doctor listed twice, and any answer the strict readers refuse.
class DashboardService final
{
public:
    DashboardService() = default;

    Future<DashboardModel> getOverview(int pharmacyId) const;
    /// The object entries of "doctors", in the answer's order; other entries are skipped.
    Future<QList<DoctorBookingsSummary>> getDoctorSummary(int pharmacyId) const;
};
