/*
 * Turns a patient's bookings into the texts and the status colour that a history card shows. data
 * works out each role from the booking when asked, so nothing formatted is stored and setBookings
 * only has to swap the list. Missing values come out as empty text, which the delegate and the
 * accessible text both leave out.
 */
#include "patient_history_model.h"

#include "booking_share.h"
#include "formats.h"
#include "patient_display.h"

#include <QStringList>

PatientHistoryModel::PatientHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

PatientHistoryModel::~PatientHistoryModel() = default;

int PatientHistoryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(_bookings.size());
}

QVariant PatientHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _bookings.size())
        return {};
    const BookingModel &b = _bookings.at(index.row());
    // A fee of 0 counts as no fee, and it hides the paid amount too, even if something was paid.
    const bool hasFee = b.consultationFee && *b.consultationFee > 0;
    switch (role) {
    case DateRole:
        return formatDate(b.bookingDate);
    case TimeRole:
        return b.bookingTime ? PatientDisplay::historyTime(*b.bookingTime) : QString();
    case StatusRole:
        return b.status.toUpper();
    case StatusColorRole:
        return PatientDisplay::historyStatusColor(b.status);
    case DoctorRole:
        return QString(QStringLiteral("Dr. ") + b.doctorName);
    case FeeRole:
        return hasFee ? fmtAmount(*b.consultationFee) : QString();
    case PaidRole:
        if (hasFee && b.paidAmount && *b.paidAmount > 0)
            return QString(QStringLiteral("Paid: ") + fmtAmount(*b.paidAmount));
        return QString();
    case SlotRole:
        return b.slotNumber ? QStringLiteral("Slot #%1").arg(*b.slotNumber) : QString();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QStringList parts;
        // Reads the card's texts back through data in display order and joins those that are not
        // empty. The colour role is left out as it has no words. The calls go one level deep,
        // since none of these roles leads back here.
        for (int r : { DateRole, TimeRole, StatusRole, DoctorRole, FeeRole, PaidRole, SlotRole }) {
            const QString text = data(index, r).toString();
            if (!text.isEmpty())
                parts.append(text);
        }
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void PatientHistoryModel::setBookings(const QList<BookingModel> &bookings)
{
    beginResetModel();
    _bookings = bookings;
    endResetModel();
}
