/*
 * Plugs the clinic into the application: it registers three session providers, then the factories
 * of three sections under the numbers 1 to 3, and last the function that opens the booking form.
 * Each factory makes a new section under the parent it is given.
 */
#include "clinic_registration.h"

#include "app_context.h"
#include "booking_form_opener.h"
#include "booking_provider.h"
#include "bookings/booking_form_dialog.h"
#include "bookings/bookings_section.h"
#include "doctor_provider.h"
#include "doctors/doctors_section.h"
#include "patient_provider.h"
#include "patients/patients_section.h"
#include "session_provider.h"

void registerClinic(AppContext &context)
{
    registerSessionProvider<BookingProvider>(context);
    registerSessionProvider<DoctorProvider>(context);
    registerSessionProvider<PatientProvider>(context);
    context.registerSection(
        1, [](const QVariantMap *args, QWidget *parent) -> QWidget * { return new BookingsSection(args, parent); });
    context.registerSection(
        2, [](const QVariantMap *args, QWidget *parent) -> QWidget * { return new DoctorsSection(args, parent); });
    // The arguments stay unnamed because PatientsSection takes only a parent.
    context.registerSection(
        3, [](const QVariantMap *, QWidget *parent) -> QWidget * { return new PatientsSection(parent); });
    setBookingFormOpener(
        [](QWidget *where, const BookingFormPresets &presets) { return showBookingFormDialog(where, presets); });
}
