#pragma once

#include "booking_model.h"

#include <QJsonObject>
#include <QList>

#include <optional>

/// The period's booking counts as the backend counts them. Each is a lenient
/// integer ("7" -> 7; "12.5", null and a missing key -> 0); a missing
/// "summary" gives all zeros.
struct ReportSummary {
    int total = 0;
    int pending = 0;
    int confirmed = 0;
    int completed = 0;
    int cancelled = 0;

    static ReportSummary fromJson(const QJsonObject &o);
    bool operator==(const ReportSummary &other) const = default;
};

/// The booking report of one period: the counts of the whole period and the
/// bookings the backend listed, which may be only the first part of them.
struct ReportData {
    ReportSummary summary;
    /// In the answer's order.
    QList<BookingModel> bookings;
    /// Some listed object has "booking_source" (null included): the backend
    /// reports channels at all.
    bool hasSource = false;
    /// "list_capped" is the JSON value true, or fewer bookings came than `summary.total`.
    bool listCapped = false;

    /// None for an answer of the wrong shape: "summary" not an object,
    /// "bookings" not a list, an entry that is not a readable booking, or
    /// "date_from"/"date_to" not a text.
    static std::optional<ReportData> fromJson(const QJsonObject &answer);
};

/// The note that money figures computed from a capped list carry:
///   (500, 812) -> "Money figures cover the first 500 of 812 bookings"
/// Empty when the list is not capped.
QString cappedMoneyNote(bool listCapped, int held, int total);
