/*
 * Forwards booking requests to the one opener held for the whole program; registering again
 * replaces it.
 */
#include "booking_form_opener.h"

namespace
{
BookingFormOpener &registeredOpener()
{
    static BookingFormOpener opener;
    return opener;
}
} // namespace

void setBookingFormOpener(BookingFormOpener opener)
{
    registeredOpener() = std::move(opener);
}

Future<bool> openBookingForm(QWidget *context, const BookingFormPresets &presets)
{
    const BookingFormOpener &opener = registeredOpener();
    // Calling an empty std::function would throw.
    if (!opener)
        return Future<bool>::resolved(false);
    return opener(context, presets);
}
