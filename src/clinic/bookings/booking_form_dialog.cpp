/*
 * Collects a doctor, a day, a slot, a patient and a payment, and books them through a chain of
 * questions and requests. Choosing a doctor or a day drops the slot and reads the day again; the
 * fields are then shown by _redraw(). submit() freezes the input into _held and sets _submitting,
 * and the later steps work from that copy: overpayment question, resend question, patient record,
 * confirmation, fresh slot read, request. Once the form is held, each way out that does not book
 * goes through _endSubmit(), which unlocks it; a new step in the chain has to keep to that.
 */
#include "booking_form_dialog.h"

#include "available_days.h"
#include "booking_calendar.h"
#include "booking_dialog_parts.h"
#include "booking_draft.h"
#include "booking_question.h"
#include "confirm_question.h"
#include "current_pharmacy.h"
#include "day_slots.h"
#include "doctor_pick.h"
#include "patient_lookup.h"

#include "api_service.h"
#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "booking_status.h"
#include "busy_spinner.h"
#include "clinic_json.h"
#include "clock.h"
#include "day_change.h"
#include "doctor_provider.h"
#include "doctor_service.h"
#include "formats.h"
#include "json_read.h"
#include "material_icons.h"
#include "money_field.h"
#include "month_calendar.h"
#include "outside_click_closer.h"
#include "patient_service.h"
#include "platform.h"
#include "slot_service.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: 600; margin-top: 6px;"));
    return l;
}

} // namespace

BookingFormDialog::BookingFormDialog(const BookingFormPresets &presets, QWidget *parent)
    : QDialog(parent)
    , _presets(presets)
{
    setObjectName(QStringLiteral("bookingFormDialog"));
    // The dialog deletes itself when it closes, so it has to be made with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Booking"));
    // Two columns, so the patient is in view on a 768-pixel screen: the
    // doctor, day and slot at the left, the patient and payment at the right.
    resize(1000, 700);

    // A preset moment is cut to its date; without one the form opens on today by the platform
    // clock.
    _selectedDate = (presets.initialDate ? *presets.initialDate : Platform::clock().now()).date();

    auto *outer = new QVBoxLayout(this);
    QLabel *title = BookingDialogParts::addHeading(outer, MaterialIcons::Glyph::add);
    title->setText(QStringLiteral("New Booking"));
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700;"));

    QWidget *body = BookingDialogParts::addScrollingBody(outer);
    _body = body;
    auto *columns = new QHBoxLayout(body);
    columns->setSpacing(24);
    auto *layout = new QVBoxLayout();
    auto *right = new QVBoxLayout();
    columns->addLayout(layout, 1);
    columns->addLayout(right, 1);
    // Stands in for the calendar and for the slot grid until a doctor is chosen; _redraw() shows
    // either the label or the real widget.
    auto noDoctorLabel = [body](const QString &name) {
        auto *l = new QLabel(QStringLiteral("Select a doctor first"), body);
        l->setObjectName(name);
        l->setProperty("tone", "muted");
        return l;
    };

    // Doctor.
    layout->addWidget(sectionLabel(QStringLiteral("Doctor *"), body));
    _doctorPick = new DoctorPick(DoctorPick::Look { 36, 18, 2, QStringLiteral("formDoctor"),
                                     QStringLiteral("Select doctor"), &BookingDraft::doctorItemText },
        body);
    _doctorBox = _doctorPick->box();
    // The chosen doctor's line ends in an ellipsis when the column is narrow;
    // the whole line is its tip.
    _doctorBox->setProperty("elideOk", true);
    layout->addWidget(_doctorPick);
    connect(_doctorPick, &DoctorPick::doctorPicked, this, &BookingFormDialog::chooseDoctor);
    connect(_doctorPick, &DoctorPick::retryRequested, this, &BookingFormDialog::_loadDoctors);

    // Date.
    layout->addWidget(sectionLabel(QStringLiteral("Date *"), body));
    _dateNoDoctor = noDoctorLabel(QStringLiteral("dateNoDoctor"));
    layout->addWidget(_dateNoDoctor);
    _calendar = new MonthCalendar(body);
    _calendar->setObjectName(QStringLiteral("formCalendar"));
    _calendar->setSelectedDate(_selectedDate);
    layout->addWidget(_calendar);
    connect(_calendar, &MonthCalendar::dateChosen, this, &BookingFormDialog::tapDay);
    // The free days feed both the calendar's marks and the chosen doctor's line in the list, so a
    // change redraws the whole form and not the calendar alone.
    _available = new AvailableDays(this);
    connect(_available, &AvailableDays::changed, this, &BookingFormDialog::_redraw);

    // Slots.
    layout->addWidget(sectionLabel(QStringLiteral("Time Slot *"), body));
    _slotNoDoctor = noDoctorLabel(QStringLiteral("slotNoDoctor"));
    layout->addWidget(_slotNoDoctor);
    _daySlots = new DaySlots(DaySlots::Look { SlotGrid::Look { 4, QStringLiteral("slot_"), true, true },
                                 QStringLiteral("No slots available for this date"), QStringLiteral("noSlots"), false },
        body);
    layout->addWidget(_daySlots);
    connect(_daySlots, &DaySlots::slotChosen, this, &BookingFormDialog::selectSlot);
    connect(_daySlots, &DaySlots::answered, this, &BookingFormDialog::_redraw);
    connect(_daySlots, &DaySlots::tabStopsChanged, this, &BookingFormDialog::_applyTabOrder);

    // Patient.
    right->addWidget(sectionLabel(QStringLiteral("Patient *"), body));
    _patient = new PatientLookup(body);
    right->addWidget(_patient);
    connect(_patient, &PatientLookup::changed, this, &BookingFormDialog::_applyTabOrder);

    // Fee and details.
    auto *feeBox = new QFrame(body);
    feeBox->setObjectName(QStringLiteral("feeBox"));
    AppTheme::setSheet(feeBox,
        QStringLiteral("#feeBox { background: @neutral:0.06; border: 1px solid @border; border-radius: 8px; }"));
    auto *fb = new QVBoxLayout(feeBox);
    auto *feeRow = new QHBoxLayout();
    feeRow->addWidget(new QLabel(QStringLiteral("Consultation Fee"), feeBox));
    feeRow->addStretch(1);
    _feeLabel = new QLabel(feeBox);
    _feeLabel->setObjectName(QStringLiteral("consultationFee"));
    _feeLabel->setProperty("tone", "primary");
    QFont bold = _feeLabel->font();
    bold.setBold(true);
    _feeLabel->setFont(bold);
    feeRow->addWidget(_feeLabel);
    fb->addLayout(feeRow);
    auto *payRow = new QHBoxLayout();
    _paid = new QLineEdit(feeBox);
    _paid->setObjectName(QStringLiteral("formPaidAmount"));
    _paid->setAccessibleName(QStringLiteral("Paid Amount"));
    _paid->setPlaceholderText(QStringLiteral("Paid Amount"));
    MoneyField::install(_paid);
    _status = new QComboBox(feeBox);
    _status->setObjectName(QStringLiteral("formStatus"));
    _status->setAccessibleName(QStringLiteral("Status"));
    // The raw status travels as the item's data, and _draft() reads that and not the label, so a
    // label can be reworded without changing what is sent.
    for (const QString &s :
        { BookingStatus::pending, BookingStatus::confirmed, BookingStatus::completed, BookingStatus::cancelled })
        _status->addItem(BookingStatus::label(s), s);
    payRow->addWidget(_paid, 1);
    payRow->addWidget(_status, 1);
    fb->addLayout(payRow);
    _paidProblem = new QLabel(feeBox);
    _paidProblem->setObjectName(QStringLiteral("paidProblem"));
    _paidProblem->setTextFormat(Qt::PlainText);
    _paidProblem->setWordWrap(true);
    _paidProblem->setProperty("tone", "danger");
    _paidProblem->hide();
    fb->addWidget(_paidProblem);
    // textEdited fires for the clerk's typing and not for setText(), so the message goes as soon
    // as the amount is being corrected.
    connect(_paid, &QLineEdit::textEdited, _paidProblem, &QWidget::hide);
    _notes = new QPlainTextEdit(feeBox);
    _notes->setObjectName(QStringLiteral("formNotes"));
    _notes->setAccessibleName(QStringLiteral("Notes (optional)"));
    _notes->setPlaceholderText(QStringLiteral("Notes (optional)"));
    // Without this, Tab would type a tab character into the notes and the keyboard would not get
    // on to the buttons.
    _notes->setTabChangesFocus(true);
    // Two lines of text plus 16 pixels for the frame and margins.
    _notes->setFixedHeight(QFontMetrics(_notes->font()).lineSpacing() * 2 + 16);
    fb->addWidget(_notes);
    right->addWidget(feeBox);
    layout->addStretch(1);
    right->addStretch(1);

    const BookingDialogParts::Foot foot = BookingDialogParts::addFoot(this, outer, QStringLiteral("cancelBookingForm"),
        QStringLiteral("Create Booking"), QStringLiteral("createBooking"));
    _cancel = foot.cancel;
    _create = foot.action;
    _createSpinner = foot.spinner;
    // Create is not made the default by merely having the focus; it is set as the default button
    // outright below.
    _create->setAutoDefault(false);
    _create->setMinimumWidth(140);
    _sender = new WriteSender(this,
        WriteWording { QStringLiteral("the booking"), QStringLiteral("saved"), QStringLiteral("the bookings list"),
            QStringLiteral("booking"), QStringLiteral("Failed to create booking") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::finished, this, [this](WriteOutcome outcome) {
        // A done booking keeps the form held until the list holds it.
        if (outcome != WriteOutcome::Done)
            _endSubmit();
    });
    connect(_create, &QPushButton::clicked, this, &BookingFormDialog::submit);

    // Enter in the form books, through the confirmation; the slot grid and
    // the results list take Enter for their own choice first.
    _create->setDefault(true);
    connect(&DayChange::instance(), &DayChange::dayChanged, this, &BookingFormDialog::_followToday);

    // The preset patient hangs on the mobile number: a preset name without a number is ignored.
    const QString presetMobile = presets.initialPatientMobile.value_or(QString()).trimmed();
    if (!presetMobile.isEmpty())
        _patient->preset(presetMobile, presets.initialPatientName.value_or(QString()).trimmed());
    // The first redraw needs the widgets built above. It comes before the doctors are read because
    // _loadDoctors() returns without drawing when there is no current pharmacy, and the form must
    // still show its empty state.
    _redraw();
    _loadDoctors();
    _doctorBox->setFocus();
}

BookingFormDialog::~BookingFormDialog() = default;

QDate BookingFormDialog::calendarMonth() const
{
    return _calendar->shownMonth();
}

// Like the slots and the patient results below, this is a reference to what the child object
// holds; take a copy to keep it across another load.
const QSet<QString> &BookingFormDialog::availableDays() const
{
    return _available->days();
}

const QList<SlotModel> &BookingFormDialog::slotList() const
{
    return _daySlots->slotList();
}

const QList<PatientModel> &BookingFormDialog::patientResults() const
{
    return _patient->results();
}

std::optional<PatientModel> BookingFormDialog::selectedPatient() const
{
    return _patient->selectedPatient();
}

bool BookingFormDialog::isNewPatientMode() const
{
    return _patient->isNewPatientMode();
}

bool BookingFormDialog::isLoadingSlots() const
{
    return _daySlots->isLoading();
}

bool BookingFormDialog::isLoadingAvailability() const
{
    return _available->isLoading();
}

bool BookingFormDialog::isSearching() const
{
    return _patient->isSearching();
}

void BookingFormDialog::selectPatient(int index)
{
    _patient->selectPatient(index);
}

void BookingFormDialog::clearPatient()
{
    _patient->clearPatient();
}

void BookingFormDialog::startNewPatient()
{
    _patient->startNewPatient();
}

// Shows the doctors in up to two passes. A list the provider already holds is drawn at once, then
// the service's answer replaces it. With no list held, the loading state shows until the answer or
// the error arrives.
void BookingFormDialog::_loadDoctors()
{
    const auto id = currentPharmacy();
    if (!id)
        return;
    const DoctorProvider &provider = AppContext::instance().provider<DoctorProvider>();
    const bool held = !provider.doctors().isEmpty();
    if (held) {
        // The list the window holds answers at once; the days it lists may
        // be older than slots added since, so they are read again below.
        _doctors = provider.doctors();
        _preselectDoctor();
        _redraw();
    } else {
        _loadingDoctors = true;
        _doctorsError.reset();
        _redraw();
    }
    DoctorService().getDoctors(*id).then(
        this,
        [this](const QList<DoctorModel> &doctors) {
            _doctors = doctors;
            _loadingDoctors = false;
            // A doctor may have been chosen from the held list while the read ran. Preselecting
            // again would go through chooseDoctor() and drop the slot picked since, so only the
            // doctor's data is renewed.
            if (_doctor)
                _keepChosenDoctor();
            else
                _preselectDoctor();
            _redraw();
        },
        [this, held](const ApiException &e) {
            _loadingDoctors = false;
            // A failed fresh read keeps the list already shown.
            if (!held) {
                _doctors.clear();
                _doctorsError = e.message.isEmpty() ? QStringLiteral("Failed to load doctors") : e.message;
            }
            _redraw();
        });
}

// _doctor is a copy, not a pointer into _doctors, so it has to be renewed by id after each read. A
// doctor who is absent from the new list stays chosen with the earlier data. Call it only with a
// doctor chosen, as the optional is read unchecked.
void BookingFormDialog::_keepChosenDoctor()
{
    for (const DoctorModel &d : std::as_const(_doctors)) {
        if (d.doctorId == _doctor->doctorId) {
            _doctor = d;
            return;
        }
    }
}

// An id that is not in the list chooses nobody. With a held list this runs again on the fresh
// answer while no doctor is chosen, so a doctor added since is still found.
void BookingFormDialog::_preselectDoctor()
{
    if (_presets.initialDoctorId)
        chooseDoctor(*_presets.initialDoctorId);
}

// Starts two reads for the doctor: the slots of the selected day and the days with free slots. The
// day is kept from one doctor to the next, and an id not in the list changes nothing.
void BookingFormDialog::chooseDoctor(int doctorId)
{
    for (const DoctorModel &d : std::as_const(_doctors)) {
        if (d.doctorId != doctorId)
            continue;
        _doctor = d;
        // The slot belonged to the doctor chosen before; kept, it would be sent with the wrong
        // doctor.
        _slot.reset();
        _fee = d.consultationFee.value_or(0);
        _redraw();
        _loadDay();
        if (const auto id = currentPharmacy())
            _available->load(d.doctorId, *id);
        return;
    }
}

// Gives false and changes nothing without a doctor or for a day outside the booking window. The
// window is worked out from the clock at the time of the tap, not from the range the calendar was
// last given.
bool BookingFormDialog::tapDay(const QDate &day)
{
    if (!_doctor || !BookingCalendar::window(Platform::clock().now()).contains(day))
        return false;
    _selectedDate = day;
    _slot.reset();
    _redraw();
    _loadDay();
    return true;
}

void BookingFormDialog::showMonth(int delta)
{
    _calendar->showMonth(delta);
    _applyTabOrder();
}

// Only a slot the grid reports as free is taken; for another id the earlier choice stays. The
// whole slot is copied into _slot, so the confirmation can show its number and time later without
// the grid.
void BookingFormDialog::selectSlot(int slotId)
{
    if (const std::optional<SlotModel> slot = _daySlots->freeSlot(slotId)) {
        _slot = slot;
        _daySlots->setChosen(slotId);
    }
}

// Reads the slots of _selectedDate, so a caller that moves the date sets it first. The slot is
// dropped even when no read follows, since it was picked for another day or doctor.
void BookingFormDialog::_loadDay()
{
    _slot.reset();
    if (_doctor && currentPharmacy())
        _daySlots->load(_doctor->doctorId, _selectedDate);
    _applyTabOrder();
}

// Brings the widgets in line with the fields and reads nothing from the network, so it can be
// called after any change. Code that alters the doctor, the fee, the error or _submitting calls it
// afterwards, or the screen keeps the old state.
void BookingFormDialog::_redraw()
{
    // A load error takes the place of the list, so _doctorsError has to be reset before doctors
    // can show again.
    if (_doctorsError)
        _doctorPick->showFailure(*_doctorsError);
    else
        _doctorPick->showDoctors(
            _shownDoctors(), _loadingDoctors, _doctor ? std::optional<int>(_doctor->doctorId) : std::nullopt);
    _doctorBox->setToolTip(_doctorBox->currentText());
    _feeLabel->setText(fmtAmount(_fee));
    _redrawCalendar();
    _slotNoDoctor->setVisible(!_doctor);
    _daySlots->setVisible(_doctor.has_value());
    _daySlots->setChosen(_slot ? std::optional<int>(_slot->slotId) : std::nullopt);
    _cancel->setEnabled(!_submitting);
    _create->setEnabled(!_submitting);
    // The spinner sits inside the button, so the label is emptied while it turns.
    _create->setText(_submitting ? QString() : QStringLiteral("Create Booking"));
    _createSpinner->setVisible(_submitting);
    _applyTabOrder();
}

// Works on a copy: _doctors keeps the dates as the service gave them, and only the chosen doctor's
// line is changed for display.
QList<DoctorModel> BookingFormDialog::_shownDoctors() const
{
    if (!_doctor)
        return _doctors;
    // The chosen doctor's line follows this form's own slot reads.
    QSet<QString> freeDays = _available->days();
    // The marks and the day's slots are separate reads. If the marks name the 12th and 14th and
    // the grid for the 13th has a free slot, the line counts all three days.
    if (std::any_of(slotList().begin(), slotList().end(), [](const SlotModel &s) { return !s.isBooked; }))
        freeDays.insert(BookingCalendar::dateKey(_selectedDate));
    QList<DoctorModel> shown = _doctors;
    for (DoctorModel &d : shown) {
        if (d.doctorId == _doctor->doctorId)
            d = BookingDraft::withSlotRead(d, freeDays);
    }
    return shown;
}

// Today and the bookable range are taken from the clock on each redraw, so a form left open
// overnight gets the new limits from the redraw in _followToday(). Without a doctor the calendar
// is hidden and left as it was.
void BookingFormDialog::_redrawCalendar()
{
    _dateNoDoctor->setVisible(!_doctor);
    _calendar->setVisible(_doctor.has_value());
    if (!_doctor)
        return;
    const QDateTime now = Platform::clock().now();
    const BookingCalendar::Window window = BookingCalendar::window(now);
    _calendar->setToday(now.date());
    _calendar->setRange(window.first, window.last);
    if (_calendar->selectedDate() != _selectedDate)
        _calendar->setSelectedDate(_selectedDate);
    _calendar->setMarks(_available->dates(), QStringLiteral("Available slots"), QStringLiteral("available"));
    _calendar->setBusy(_available->isLoading());
    _applyTabOrder();
}

// Rebuilds the whole chain in reading order: doctor, day, slots, patient, payment, buttons. It has
// to run after anything that replaces one of those widgets, which is why the signals of the slot
// grid and the patient lookup lead here as well.
void BookingFormDialog::_applyTabOrder()
{
    // The chosen day's button changes with the day and the month: the chain
    // follows the screen again.
    QList<QWidget *> chain { _doctorBox, _calendar->selectedButton() };
    chain += _daySlots->tabStops();
    chain += _patient->tabStops();
    chain += QList<QWidget *> { _paid, _status, _notes, _cancel, _create };
    // A part with nothing to stop at may have put a null in the list; TabChain::set() gets real
    // widgets only.
    chain.removeAll(nullptr);
    TabChain::set(chain);
}

// With the 10th selected when the 11th begins, the form moves to the 11th and drops the slot; a
// selected 15th stays. While a booking is being sent, day, slot and marks are left alone, and only
// the redraw runs.
void BookingFormDialog::_followToday(const QDate &today)
{
    // Left open over midnight: yesterday can no longer be booked.
    if (_selectedDate < today && !_submitting) {
        _selectedDate = today;
        _loadDay();
    }
    // The marked days ran from yesterday: they run from the new today now.
    if (_doctor && !_submitting)
        if (const auto id = currentPharmacy())
            _available->load(_doctor->doctorId, *id);
    _redraw();
}

// Cancel, Escape and the window's close button all end in reject(), so this one test keeps the
// form open while a booking is under way.
void BookingFormDialog::reject()
{
    if (_submitting)
        return;
    QDialog::reject();
}

// The order matters: _redraw() enables the buttons again before _hold(false) gives the focus back.
// The focus may have been on Create, and _hold() skips a widget that is still disabled.
void BookingFormDialog::_endSubmit()
{
    _submitting = false;
    _held.reset();
    _redraw();
    _hold(false);
}

// Disables the scrolling body only; the two buttons lie outside it and follow _submitting in
// _redraw(). The focus has to be noted before the body is disabled, because Qt moves it away from
// a disabled widget.
void BookingFormDialog::_hold(bool held)
{
    // Nothing the clerk touches now can change what the confirmation shows
    // or what goes out; the focus comes back where it was.
    if (held)
        _focusBeforeHold = QApplication::focusWidget();
    _body->setEnabled(!held);
    if (!held && _focusBeforeHold && _focusBeforeHold->isEnabled() && _focusBeforeHold->isVisible())
        _focusBeforeHold->setFocus(Qt::OtherFocusReason);
}

// Takes a snapshot of the fields. The paid amount is left unset here, as reading it can fail with
// a message; submit() fills it through _checkPaid().
BookingDraft BookingFormDialog::_draft() const
{
    BookingDraft draft;
    draft.doctor = _doctor;
    draft.date = _selectedDate;
    draft.slot = _slot;
    draft.patient = _patient->selectedPatient();
    draft.mobile = _patient->mobileText();
    draft.name = _patient->nameText();
    draft.status = _status->currentData().toString();
    draft.notes = _notes->toPlainText().trimmed();
    draft.paidText = _paid->text().trimmed();
    draft.fee = _fee;
    return draft;
}

// Starts the booking. The checks that can refuse come before the form is held, so they return
// without _endSubmit(); from the assignment of _held on, each way out has to unlock the form. A
// second press while one booking runs does nothing.
void BookingFormDialog::submit()
{
    if (_submitting)
        return;
    BookingDraft draft = _draft();
    if (const std::optional<QString> problem = draft.problem()) {
        showError(this, *problem);
        return;
    }
    if (!_checkPaid(&draft.paid))
        return;
    if (!currentPharmacy())
        return;
    _held = draft;
    _submitting = true;
    // Holding comes before the redraw: the redraw disables Create, which would lose the focus that
    // _hold() has to remember.
    _hold(true);
    _redraw();
    const QByteArray request = draft.requestKey();
    // Compared in whole paise, so fractions of a double cannot turn an equal amount into a larger
    // one. With a fee of 500, paid 500 goes straight on and paid 5000 is asked about; with a fee
    // of 0 nothing is asked.
    if (draft.paid && toPaise(draft.fee) > 0 && toPaise(*draft.paid) > toPaise(draft.fee)) {
        // More than the fee is allowed (an advance, a fee changed at the
        // desk) but never by a slip of the keys: asked first, No by default.
        askConfirmation(this, QStringLiteral("Paid More Than the Fee"),
            QStringLiteral("The paid amount %1 is more than the consultation fee %2. Book with this amount?")
                .arg(fmtAmount(*draft.paid), fmtAmount(draft.fee)),
            QStringLiteral("Book Anyway"))
            .then(this, [this, request](const bool &yes) {
                if (!yes) {
                    // _endSubmit() comes first: the paid field cannot take the focus while the
                    // body is disabled, and unlocking puts the focus back where it was, which the
                    // next line then overrides.
                    _endSubmit();
                    _paid->setFocus();
                    return;
                }
                _sendOrAsk(request);
            });
        return;
    }
    _sendOrAsk(request);
}

// Asks before any patient lookup, so a clerk who decides against a second try causes no request.
// Both a first try and an agreed second one go on to _resolvePatient().
void BookingFormDialog::_sendOrAsk(const QByteArray &request)
{
    if (!_sender->wouldAsk(request)) {
        _resolvePatient(request);
        return;
    }
    // The same booking got no clear answer before: sending it again is the clerk's choice, asked once.
    _sender->askSendAgain().then(this, [this, request](const bool &again) {
        if (again)
            _resolvePatient(request);
        else
            _endSubmit();
    });
}

// Stores the typed amount in `paid` and gives false when it cannot be read as money. The reason
// then stays under the field, and the text is selected so that typing replaces it.
bool BookingFormDialog::_checkPaid(std::optional<double> *paid)
{
    const MoneyInput::Reading typed = MoneyField::read(_paid, QStringLiteral("paid amount"));
    *paid = typed.value;
    if (!typed.refused()) {
        _paidProblem->hide();
        return true;
    }
    _paidProblem->setText(*typed.problem);
    _paidProblem->show();
    _paid->setFocus();
    _paid->selectAll();
    return false;
}

// Settles which patient record the booking is for. A picked patient goes straight to the
// confirmation; a new one is searched for or created first, since the question has to name the
// record that will really be used.
void BookingFormDialog::_resolvePatient(const QByteArray &request)
{
    const auto id = currentPharmacy();
    if (!id) {
        _endSubmit();
        return;
    }
    if (const std::optional<PatientModel> picked = _held->patient) {
        _confirmAndBook(request, picked->patientId(), picked->patientName(), picked->mobileNumber());
        return;
    }
    const QString name = _held->name;
    const QString mobile = PatientService::normalizeMobile(_held->mobile);
    PatientService()
        .searchOrCreate(mobile, name, *id)
        .then(
            this,
            [this, request, name, mobile](const QJsonObject &answer) {
                const QJsonValue patient = answer.value(QStringLiteral("patient"));
                // An answer counts only if it reports success and carries a patient object; the id
                // below must also be above 0, or the booking would be sent for no one.
                if (!Json::isSuccess(answer) || !patient.isObject()) {
                    showError(this, ClinicJson::message(answer).value_or(QStringLiteral("Patient not found")));
                    _endSubmit();
                    return;
                }
                const QJsonObject p = patient.toObject();
                const int patientId = Json::toInt(p.value(QStringLiteral("patient_id")));
                if (patientId <= 0) {
                    showError(this, QStringLiteral("Patient not found"));
                    _endSubmit();
                    return;
                }
                // The backend may have found an old record of that number: show whose it is.
                const QString resolved = Json::textForm(p.value(QStringLiteral("patient_name"))).trimmed();
                _confirmAndBook(request, patientId, resolved.isEmpty() ? name : resolved, mobile);
            },
            [this](const ApiException &e) {
                showError(this, QStringLiteral("Error: ") + e.message);
                _endSubmit();
            });
}

// The last question before the booking. Its text comes from _held and the name and number of the
// resolved patient, so it shows what _post() will send and not what the widgets hold.
void BookingFormDialog::_confirmAndBook(
    const QByteArray &request, int patientId, const QString &patientName, const QString &mobile)
{
    BookingQuestion::Wording wording;
    wording.title = QStringLiteral("Confirm Booking");
    wording.text = _held->confirmText(patientName, mobile);
    wording.note = QStringLiteral(
        "Check that the patient name matches the new entry, not an old record sharing the same number.");
    wording.confirmLabel = QStringLiteral("Book");
    BookingQuestion::confirm(this, wording).then(this, [this, request, patientId](const bool &yes) {
        if (!yes) {
            _endSubmit();
            return;
        }
        _retestThenBook(request, patientId);
    });
}

// The questions before this may have stood open for a while, so the day's slots are read once more
// in case another desk took this one. The read only serves to warn early: if it fails, the booking
// is sent all the same.
void BookingFormDialog::_retestThenBook(const QByteArray &request, int patientId)
{
    const auto id = currentPharmacy();
    if (!id || !_held || !_held->doctor || !_held->slot) {
        _endSubmit();
        return;
    }
    SlotQuery query;
    query.date = BookingCalendar::dateKey(_held->date);
    const int slotId = _held->slot->slotId;
    SlotService()
        .getSlots(_held->doctor->doctorId, *id, query)
        .then(
            this,
            [this, request, patientId, slotId](const PaginatedSlots &page) {
                // The slot must be in the answer and not booked; one that has gone from the list
                // counts as taken.
                const bool free = std::any_of(page.slotList.begin(), page.slotList.end(),
                    [slotId](const SlotModel &s) { return s.slotId == slotId && !s.isBooked; });
                if (!free) {
                    showError(this, QStringLiteral("This slot was just booked — please pick another"));
                    // The answer just read goes into the grid, so the clerk picks from the current
                    // slots without another request. The slot is reset before _endSubmit(), whose
                    // redraw then clears the mark in the grid.
                    _daySlots->setSlots(page.slotList);
                    _slot.reset();
                    _endSubmit();
                    return;
                }
                _post(request, patientId);
            },
            [this, request, patientId](const ApiException &) { _post(request, patientId); });
}

// Hands the booking to the WriteSender with a step for each outcome. A result other than Done
// unlocks the form through the finished signal connected in the constructor, so the steps for a
// refusal and an unknown outcome do not call _endSubmit().
void BookingFormDialog::_post(const QByteArray &request, int patientId)
{
    const auto id = currentPharmacy();
    if (!id || !_held) {
        _endSubmit();
        return;
    }
    // The body is built now and captured by value, so the request does not depend on _held, which
    // _endSubmit() clears.
    const OrderedJson body = _held->body(patientId);
    const int pharmacyId = *id;
    WriteSender::Steps steps;
    steps.doneText = [](const QJsonObject &answer) -> QString {
        return QStringLiteral("Booking created! ID: ") + Json::textForm(answer.value(QStringLiteral("booking_code")));
    };
    steps.done = [this, pharmacyId](const QJsonObject &answer) {
        BookingProvider &bookings = AppContext::instance().provider<BookingProvider>();
        // The clerk's own booking is no news to the desk that made it.
        bookings.noteSeen(Json::toInt(answer.value(QStringLiteral("booking_id"))));
        // The dialog is accepted only after the list has been read again, so the caller finds the
        // new booking in it.
        bookings.load(pharmacyId).then(this, [this](const Done &) {
            _submitting = false;
            accept();
        });
    };
    // A refusal in the answer shows its own words; a refused request the client's, as an error.
    steps.refused = [this](const ApiException &e) {
        // With a status code, "Slot taken" shows as "Error: Slot taken"; without one it shows as
        // it is, and an empty message gets the general wording.
        const QString text = e.message.isEmpty() ? QStringLiteral("Failed to create booking") : e.message;
        showError(this, e.statusCode ? QStringLiteral("Error: ") + text : text);
    };
    // Without a clear answer the booking may or may not exist, so the list is read again for the
    // clerk to look it up.
    steps.unknown = [pharmacyId] { AppContext::instance().provider<BookingProvider>().load(pharmacyId); };
    // Asked already, when it was a second try of the same booking.
    _sender->send(
        request, [body] { return ApiService::instance().post(QStringLiteral("/add_booking.php"), body); }, steps,
        WriteSender::Resend::AlreadyAsked);
}

Future<bool> showBookingFormDialog(QWidget *context, const BookingFormPresets &presets)
{
    return openForAcceptance(new BookingFormDialog(presets, context));
}
