#pragma once

#include "booking_model.h"

#include <QAbstractListModel>
#include <QList>

/// One patient's bookings as the history card lists them, in the order the
/// backend sent them. Each role is the text of one line of a booking card;
/// an empty text means the line is left out.
class PatientHistoryModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientHistoryModel)

public:
    enum Role {
        /// "05/03/2025"
        DateRole = Qt::UserRole + 1,
        /// "09:30", or empty without a time.
        TimeRole,
        /// "NO_SHOW"
        StatusRole,
        StatusColorRole,
        /// "Dr. " and the doctor's name.
        DoctorRole,
        /// "₹500" when a fee above 0 was set.
        FeeRole,
        /// "Paid: ₹300" beside a fee, when something was paid.
        PaidRole,
        /// "Slot #4"
        SlotRole,
    };

    explicit PatientHistoryModel(QObject *parent = nullptr);
    ~PatientHistoryModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setBookings(const QList<BookingModel> &bookings);
    const QList<BookingModel> &bookings() const { return _bookings; }

private:
    QList<BookingModel> _bookings;
};
