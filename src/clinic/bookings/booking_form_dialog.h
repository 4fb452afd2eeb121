#pragma once

#include "booking_draft.h"
#include "booking_form_opener.h"
#include "doctor_model.h"
#include "future.h"
#include "patient_model.h"
#include "slot_model.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class AvailableDays;
struct BookingDraft;
class BusySpinner;
class DaySlots;
class DoctorPick;
class MonthCalendar;
class PatientLookup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WriteSender;

/// "New Booking": one patient into one slot of one doctor on one date. The
/// calendar marks the days with free slots; the patient is found by mobile
/// number or entered new; "Create Booking" checks, resolves the patient,
/// asks for confirmation, re-tests the slot and posts the booking.
class BookingFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingFormDialog)

public:
    explicit BookingFormDialog(const BookingFormPresets &presets, QWidget *parent = nullptr);
    ~BookingFormDialog() override;

    const QList<DoctorModel> &doctors() const { return _doctors; }
    std::optional<DoctorModel> selectedDoctor() const { return _doctor; }
    QDate selectedDate() const { return _selectedDate; }
    QDate calendarMonth() const;
    const QSet<QString> &availableDays() const;
    const QList<SlotModel> &slotList() const;
    std::optional<SlotModel> selectedSlot() const { return _slot; }
    const QList<PatientModel> &patientResults() const;
    std::optional<PatientModel> selectedPatient() const;
    bool isNewPatientMode() const;
    double consultationFee() const { return _fee; }
    bool isSubmitting() const { return _submitting; }
    bool isLoadingSlots() const;
    bool isLoadingAvailability() const;
    bool isSearching() const;

    void chooseDoctor(int doctorId);
    /// A tap on a day: ignored outside today to today plus 60 days.
    bool tapDay(const QDate &day);
    void showMonth(int delta);
    void selectSlot(int slotId);
    void selectPatient(int index);
    void clearPatient();
    void startNewPatient();
    void submit();

    /// No way out while a booking is on its way, from the patient's look-up
    /// to the reloaded list: its answer decides.
    void reject() override;

private:
    void _loadDoctors();
    void _preselectDoctor();
    /// The chosen doctor's record from a fresh list, keeping the choice.
    void _keepChosenDoctor();
    void _loadDay();
    void _redraw();
    void _redrawCalendar();
    /// The doctors as the drop-down lists them, the chosen one by this form's slot reads.
    QList<DoctorModel> _shownDoctors() const;
    void _endSubmit();
    void _applyTabOrder();
    void _followToday(const QDate &today);
    BookingDraft _draft() const;
    /// The paid amount as it will be sent, or none with its problem shown under the field.
    bool _checkPaid(std::optional<double> *paid);
    void _sendOrAsk(const QByteArray &request);
    void _resolvePatient(const QByteArray &request);
    void _confirmAndBook(const QByteArray &request, int patientId, const QString &patientName, const QString &mobile);
    void _retestThenBook(const QByteArray &request, int patientId);
    void _post(const QByteArray &request, int patientId);
    /// Holds the whole form while a booking is on its way, and lets it go.
    void _hold(bool held);

    BookingFormPresets _presets;
    QList<DoctorModel> _doctors;
    std::optional<DoctorModel> _doctor;
    QDate _selectedDate;
    std::optional<SlotModel> _slot;
    double _fee = 0;
    bool _loadingDoctors = false;
    /// Why the doctors could not be read; none while they read or read.
    std::optional<QString> _doctorsError;
    bool _submitting = false;
    /// What the clerk asked to book, taken when "Create Booking" was pressed:
    /// the confirmation shows it and the request sends it, whatever the form shows.
    std::optional<BookingDraft> _held;
    QPointer<QWidget> _focusBeforeHold;
    QWidget *_body = nullptr;

    DoctorPick *_doctorPick = nullptr;
    QComboBox *_doctorBox = nullptr;
    QLabel *_dateNoDoctor = nullptr;
    MonthCalendar *_calendar = nullptr;
    AvailableDays *_available = nullptr;
    QLabel *_slotNoDoctor = nullptr;
    DaySlots *_daySlots = nullptr;
    PatientLookup *_patient = nullptr;
    QLabel *_paidProblem = nullptr;
    QLabel *_feeLabel = nullptr;
    QLineEdit *_paid = nullptr;
    QComboBox *_status = nullptr;
    QPlainTextEdit *_notes = nullptr;
    QPushButton *_cancel = nullptr;
    QPushButton *_create = nullptr;
    BusySpinner *_createSpinner = nullptr;
    WriteSender *_sender = nullptr;
};

/// Opens the form; true only when a booking was created.
Future<bool> showBookingFormDialog(QWidget *context, const BookingFormPresets &presets = {});
