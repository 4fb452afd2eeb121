#pragma once

#include "future.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// What a caller outside the clinic may preset on the booking form.
struct BookingFormPresets {
    std::optional<int> initialDoctorId;
    std::optional<QDateTime> initialDate;
    std::optional<QString> initialPatientMobile;
    std::optional<QString> initialPatientName;
};

/// The booking form lives in the clinic, above the shell; the clinic hands
/// its opener over at registration so the home can book without depending on it.
using BookingFormOpener = std::function<Future<bool>(QWidget *context, const BookingFormPresets &presets)>;

void setBookingFormOpener(BookingFormOpener opener);

/// Opens the booking form; true when a booking was saved. Without a
/// registered opener nothing opens and the answer is false.
Future<bool> openBookingForm(QWidget *context, const BookingFormPresets &presets = {});
