#pragma once

#include "booking_model.h"
#include "future.h"
#include "slot_model.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QTime>

#include <optional>

class BusySpinner;
class DaySlots;
class QPushButton;
class WriteSender;

/// Moves one booking to another date and time of the same doctor, and into
/// a free slot of that date when one is chosen. The time and the slot are
/// independent: the request carries the time shown and the chosen slot's id.
/// While the move is on its way the dialog cannot be left; a refusal or an
/// outcome nobody knows keeps it open with the choices.
class RescheduleDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RescheduleDialog)

public:
    RescheduleDialog(const BookingModel &booking, QWidget *parent = nullptr);
    ~RescheduleDialog() override;

    QDate selectedDate() const { return _date; }
    QTime selectedTime() const { return _time; }
    std::optional<int> selectedSlotId() const;
    const QList<SlotModel> &freeSlots() const;
    bool isLoadingSlots() const;
    bool isSaving() const { return _saving; }

    void setDate(const QDate &date);
    void setTime(const QTime &time);
    void selectSlot(int slotId);
    void save();

private:
    /// Date, Time, the slots, Cancel, Reschedule: set again whenever the chips are made anew.
    void _applyTabOrder();
    void _loadSlots();
    void _redraw();
    void _pickDate();
    void _pickTime();
    QString _timeToSend() const;

    BookingModel _booking;
    QDate _date;
    QTime _time;
    /// The booking's own time when it reads as one; sent back unchanged
    /// while the clerk has not picked another.
    std::optional<QTime> _bookedTime;
    bool _timePicked = false;
    std::optional<SlotModel> _slot;
    bool _saving = false;

    QPushButton *_dateButton = nullptr;
    QPushButton *_timeButton = nullptr;
    DaySlots *_daySlots = nullptr;
    QPushButton *_cancel = nullptr;
    QPushButton *_save = nullptr;
    BusySpinner *_saveSpinner = nullptr;
    WriteSender *_sender = nullptr;
};

/// True only when the booking was moved.
Future<bool> showRescheduleDialog(QWidget *context, const BookingModel &booking);
