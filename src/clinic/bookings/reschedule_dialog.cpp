/*
 * Lets the user move one booking to another date, time or slot and sends the move. The choice
 * lives in `_date`, `_time` and `_slot`; setDate, setTime and selectSlot keep the three in
 * agreement and end in a redraw, and a new date also reads that day's slots. `save` turns the
 * choice into a request for the WriteSender, whose sendingChanged signal locks the buttons
 * meanwhile. The dialog accepts itself only when the sender reports the move as done.
 */
#include "reschedule_dialog.h"

#include "app_theme.h"
#include "booking_dialog_parts.h"
#include "day_slots.h"
#include "reschedule_input.h"
#include "tab_chain.h"
#include "time_pick_dialog.h"

#include "app_context.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "busy_spinner.h"
#include "clock.h"
#include "date_pick_dialog.h"
#include "day_change.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "write_sender.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Limits the date picker only; setDate itself takes any date.
constexpr int kDaysAhead = 90;

} // namespace

RescheduleDialog::RescheduleDialog(const BookingModel &booking, QWidget *parent)
    : QDialog(parent)
    , _booking(booking)
{
    setObjectName(QStringLiteral("rescheduleDialog"));
    // Once closed the dialog is deleted, so it must be created with new and not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Reschedule — ") + booking.patientName);
    setFixedWidth(460 + 40);

    // The clock is read once, so the date and the time below come from the same moment.
    const QDateTime clock = Platform::clock().now();
    _date = RescheduleInput::parseDate(booking.bookingDate, clock.date());
    _bookedTime = RescheduleInput::parseTime(booking.bookingTime);
    const QTime now = clock.time();
    // Without a readable booked time the dialog starts at the present minute: 14:37:52 becomes
    // 14:37. `_bookedTime` stays empty, which _timeToSend relies on.
    _time = _bookedTime.value_or(QTime(now.hour(), now.minute()));

    auto *outer = new QVBoxLayout(this);
    QLabel *title = BookingDialogParts::addHeading(outer, MaterialIcons::Glyph::event);
    title->setObjectName(QStringLiteral("rescheduleTitle"));
    title->setTextFormat(Qt::PlainText);
    // Polished at once: the title is cut to its width in the heading's font below.
    AppTheme::setHook(title, "heading", QStringLiteral("card"));
    // Only the heading is cut, to 420 pixels; the window title keeps the full name.
    title->setText(QFontMetrics(title->font())
                       .elidedText(QStringLiteral("Reschedule — ") + booking.patientName, Qt::ElideRight, 420));

    QWidget *body = BookingDialogParts::addScrollingBody(outer);
    auto *layout = new QVBoxLayout(body);
    auto *doctor = new QLabel(QStringLiteral("Dr. ") + booking.doctorName, body);
    doctor->setTextFormat(Qt::PlainText);
    doctor->setProperty("tone", "muted");
    layout->addWidget(doctor);

    auto *fields = new QHBoxLayout();
    auto *dateColumn = new QVBoxLayout();
    dateColumn->addWidget(new QLabel(QStringLiteral("Date"), body));
    _dateButton = new QPushButton(body);
    _dateButton->setObjectName(QStringLiteral("rescheduleDate"));
    _dateButton->setAccessibleName(QStringLiteral("Date"));
    dateColumn->addWidget(_dateButton);
    auto *timeColumn = new QVBoxLayout();
    timeColumn->addWidget(new QLabel(QStringLiteral("Time"), body));
    _timeButton = new QPushButton(body);
    _timeButton->setObjectName(QStringLiteral("rescheduleTime"));
    _timeButton->setAccessibleName(QStringLiteral("Time"));
    timeColumn->addWidget(_timeButton);
    fields->addLayout(dateColumn, 1);
    fields->addLayout(timeColumn, 1);
    layout->addLayout(fields);
    _dateButton->setProperty("field", true);
    _timeButton->setProperty("field", true);
    connect(_dateButton, &QPushButton::clicked, this, &RescheduleDialog::_pickDate);
    connect(_timeButton, &QPushButton::clicked, this, &RescheduleDialog::_pickTime);

    auto *slotsLabel = new QLabel(QStringLiteral("Available Slots"), body);
    slotsLabel->setProperty("heading", "group");
    layout->addWidget(slotsLabel);
    // The closing `true` is `freeOnly`, so the list behind freeSlots() holds no booked slots.
    _daySlots = new DaySlots(DaySlots::Look { SlotGrid::Look { 3, QStringLiteral("freeSlot_"), false, false },
                                 QStringLiteral("No free slots on this date (time-only reschedule still works)."),
                                 QStringLiteral("noFreeSlots"), true },
        body);
    layout->addWidget(_daySlots);
    connect(_daySlots, &DaySlots::slotChosen, this, &RescheduleDialog::selectSlot);
    // The chips are made anew as days are read, so the Tab order has to be set again after an
    // answer as well as after a change of stops.
    connect(_daySlots, &DaySlots::tabStopsChanged, this, &RescheduleDialog::_applyTabOrder);
    connect(_daySlots, &DaySlots::answered, this, &RescheduleDialog::_applyTabOrder);
    layout->addStretch(1);

    const BookingDialogParts::Foot foot = BookingDialogParts::addFoot(this, outer, QStringLiteral("cancelReschedule"),
        QStringLiteral("Reschedule"), QStringLiteral("saveReschedule"));
    _cancel = foot.cancel;
    _save = foot.action;
    _saveSpinner = foot.spinner;
    _sender = new WriteSender(this,
        WriteWording { QStringLiteral("the booking"), QStringLiteral("moved"), QStringLiteral("the bookings list"),
            QStringLiteral("rescheduling"), QStringLiteral("Failed to reschedule") });
    _sender->holdOpen(this);
    // `_saving` follows the sender's signal and is set nowhere else, so the buttons come back by
    // themselves when sending ends, whatever the outcome.
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        _redraw();
    });
    connect(_save, &QPushButton::clicked, this, &RescheduleDialog::save);
    resize(width(), 420);
    connect(&DayChange::instance(), &DayChange::dayChanged, this, [this](const QDate &today) {
        // Left open over midnight: a day that has gone is no longer offered.
        if (_date < today && !_saving)
            setDate(today);
    });

    _redraw();
    _applyTabOrder();
    // The read starts last, when the widgets and connections its signals depend on are in place.
    _loadSlots();
}

RescheduleDialog::~RescheduleDialog() = default;

// Sets the order on screen: date, time, the day's own stops, then the two foot buttons.
void RescheduleDialog::_applyTabOrder()
{
    QList<QWidget *> chain { _dateButton, _timeButton };
    chain += _daySlots->tabStops();
    chain += QList<QWidget *> { _cancel, _save };
    // A stop that does not exist must not enter the chain.
    chain.removeAll(nullptr);
    TabChain::set(chain);
}

std::optional<int> RescheduleDialog::selectedSlotId() const
{
    return _slot ? std::optional<int>(_slot->slotId) : std::nullopt;
}

// A slot belongs to its day, so a new date drops it, while the chosen time stays. The redraw comes
// before the read so that the old choice is no longer marked.
void RescheduleDialog::setDate(const QDate &date)
{
    _date = date;
    _slot.reset();
    _redraw();
    _loadSlots();
}

void RescheduleDialog::setTime(const QTime &time)
{
    // Seconds are cut off so that the comparison with a slot's start below is by the minute.
    _time = QTime(time.hour(), time.minute());
    _timePicked = true;
    // A slot and a time that disagree would tell the backend two things:
    // another time than the slot's start leaves the slot.
    if (_slot && RescheduleInput::parseTime(_slot->startTime) != _time)
        _slot.reset();
    _redraw();
}

void RescheduleDialog::selectSlot(int slotId)
{
    // An id that is not free in the current list changes nothing; the redraw below then puts the
    // mark back on the slot still held.
    if (const std::optional<SlotModel> slot = _daySlots->freeSlot(slotId)) {
        _slot = slot;
        // The slot's start is the booking's time.
        if (const std::optional<QTime> start = RescheduleInput::parseTime(slot->startTime)) {
            _time = *start;
            _timePicked = true;
        }
    }
    _redraw();
}

void RescheduleDialog::_loadSlots()
{
    _daySlots->load(_booking.doctorId, _date);
}

const QList<SlotModel> &RescheduleDialog::freeSlots() const
{
    return _daySlots->slotList();
}

bool RescheduleDialog::isLoadingSlots() const
{
    return _daySlots->isLoading();
}

// Writes the whole state into the widgets and is called after each change of it. setChosen gives
// no signal, so it cannot lead back into selectSlot.
void RescheduleDialog::_redraw()
{
    _dateButton->setText(RescheduleInput::dateText(_date));
    _timeButton->setText(QLocale().toString(_time, shortTimeFormat()));
    _daySlots->setChosen(_slot ? std::optional<int>(_slot->slotId) : std::nullopt);
    _cancel->setEnabled(!_saving);
    _save->setEnabled(!_saving);
    // The label makes room for the spinner while the move is being sent.
    _save->setText(_saving ? QString() : QStringLiteral("Reschedule"));
    _saveSpinner->setVisible(_saving);
}

void RescheduleDialog::_pickDate()
{
    // Read at each opening, so the range still starts at the right day after midnight.
    const QDate today = Platform::clock().now().date();
    DatePickDialog::pick(this, _date, today, today.addDays(kDaysAhead), QStringLiteral("Date"))
        .then(this, [this](const std::optional<QDate> &picked) {
            // Closing the picker without a date leaves the slot and the list untouched.
            if (picked)
                setDate(*picked);
        });
}

void RescheduleDialog::_pickTime()
{
    TimePickDialog::pick(this, _time).then(this, [this](const std::optional<QTime> &picked) {
        if (picked)
            setTime(*picked);
    });
}

// Decides which time goes out: as a rule the one shown on the button.
QString RescheduleDialog::_timeToSend() const
{
    // The booking has a time that could not be read, and the user has picked none. The button then
    // shows only the present minute, so the stored text goes back unchanged instead of moving the
    // booking to that minute.
    if (!_timePicked && !_bookedTime && _booking.bookingTime && !_booking.bookingTime->trimmed().isEmpty())
        return _booking.bookingTime->trimmed();
    return RescheduleInput::timeText(_time);
}

void RescheduleDialog::save()
{
    const auto id = AppContext::instance().auth().pharmacyId();
    // A second press during sending does nothing, and without a pharmacy id there is nothing to
    // send for.
    if (_saving || !id)
        return;
    // Taken as copies before sending, so the key and the call describe the same move even if the
    // dialog's choice changes meanwhile.
    const QString date = RescheduleInput::dateText(_date);
    const QString time = _timeToSend();
    const std::optional<int> slotId = selectedSlotId();
    const int bookingId = _booking.bookingId;
    // The booking is part of the key: a doubt about one booking's move holds no other's.
    const QByteArray request
        = QStringList { QString::number(bookingId), date, time, slotId ? QString::number(*slotId) : QString() }
              .join(QLatin1Char(' '))
              .toUtf8();
    WriteSender::Steps steps;
    // This is the only step given here; on any other outcome nothing in this method closes the
    // dialog.
    steps.done = [this](const QJsonObject &) { accept(); };
    // The state holder reloads the list before it answers, and after an unknown outcome.
    _sender->send(
        request,
        [date, time, slotId, bookingId, pharmacyId = *id] {
            return AppContext::instance().provider<BookingProvider>().rescheduleBooking(
                date, bookingId, time, pharmacyId, slotId);
        },
        steps);
}

// The dialog deletes itself on closing, so the caller gets the future and no pointer to it.
Future<bool> showRescheduleDialog(QWidget *context, const BookingModel &booking)
{
    return openForAcceptance(new RescheduleDialog(booking, context));
}
