#pragma once

#include "booking_form_opener.h"
#include "doctor_model.h"
#include "future.h"
#include "patient_model.h"
#include "slot_model.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSet>

#include <optional>

class BusySpinner;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class PatientListModel;
class QListView;
class RetryBar;
class SlotGrid;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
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
    QDate calendarMonth() const { return _calendarMonth; }
    const QSet<QString> &availableDays() const { return _availableDays; }
    const QList<SlotModel> &slotList() const { return _slots; }
    std::optional<SlotModel> selectedSlot() const { return _slot; }
    const QList<PatientModel> &patientResults() const { return _patients; }
    std::optional<PatientModel> selectedPatient() const { return _patient; }
    bool isNewPatientMode() const { return _newPatientMode; }
    double consultationFee() const { return _fee; }
    bool isSubmitting() const { return _submitting; }
    bool isLoadingSlots() const { return _loadingSlots; }
    bool isLoadingAvailability() const { return _loadingAvailability; }
    bool isSearching() const { return _searching; }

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

protected:
    /// Down from the mobile field goes into the results.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _loadDoctors();
    void _preselectDoctor();
    void _loadSlots();
    void _loadAvailability();
    void _fetchAvailabilityPage(quint64 request, int doctorId, int pharmacyId, int offset);
    void _searchPatient(bool autoPick);
    void _redraw();
    void _redrawCalendar();
    void _redrawSlots();
    void _redrawPatient();
    void _endSubmit();
    void _applyTabOrder();
    QToolButton *_selectedDayButton() const;
    void _followToday(const QDate &today);
    /// The paid amount as it will be sent, or none with its problem shown under the field.
    bool _checkPaid(std::optional<double> *paid);
    /// What the clerk asked for, as the form holds it: a second press of the
    /// same after an unknown outcome asks first.
    QByteArray _formRequest() const;
    void _sendOrAsk(const QByteArray &request);
    void _resolvePatient(const QByteArray &request);
    void _confirmAndBook(const QByteArray &request, int patientId, const QString &patientName, const QString &mobile);
    void _retestThenBook(const QByteArray &request, int patientId);
    void _post(const QByteArray &request, int patientId);

    BookingFormPresets _presets;
    QList<DoctorModel> _doctors;
    std::optional<DoctorModel> _doctor;
    QDate _selectedDate;
    QDate _calendarMonth;
    QSet<QString> _availableDays;
    QList<SlotModel> _slots;
    std::optional<SlotModel> _slot;
    QList<PatientModel> _patients;
    std::optional<PatientModel> _patient;
    bool _newPatientMode = false;
    double _fee = 0;
    bool _loadingDoctors = false;
    bool _loadingSlots = false;
    /// Why the day's slots could not be read; none once they were.
    std::optional<QString> _slotsError;
    bool _searching = false;
    bool _submitting = false;
    bool _loadingAvailability = false;
    quint64 _slotRequest = 0;
    quint64 _availabilityRequest = 0;
    /// Counts patient searches: an answer a later search overtook is dropped.
    quint64 _searchRequest = 0;

    QStackedWidget *_doctorStack = nullptr;
    QComboBox *_doctorBox = nullptr;
    QLabel *_dateNoDoctor = nullptr;
    QWidget *_calendar = nullptr;
    QLabel *_monthTitle = nullptr;
    BusySpinner *_availabilitySpinner = nullptr;
    QGridLayout *_dayGrid = nullptr;
    QLabel *_slotNoDoctor = nullptr;
    BusySpinner *_slotSpinner = nullptr;
    SlotGrid *_slotGrid = nullptr;
    RetryBar *_slotRetry = nullptr;
    QLabel *_noSlots = nullptr;
    QWidget *_patientCard = nullptr;
    QLabel *_patientCardName = nullptr;
    QLabel *_patientCardMobile = nullptr;
    QWidget *_lookup = nullptr;
    QLineEdit *_mobile = nullptr;
    QProgressBar *_searchBar = nullptr;
    QLabel *_multipleWarning = nullptr;
    QWidget *_resultsBox = nullptr;
    QLabel *_resultsHeader = nullptr;
    QListView *_results = nullptr;
    PatientListModel *_resultsModel = nullptr;
    QPushButton *_createNew = nullptr;
    QLabel *_paidProblem = nullptr;
    QWidget *_noPatient = nullptr;
    QWidget *_nameBox = nullptr;
    QLineEdit *_name = nullptr;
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
