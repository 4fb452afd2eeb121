/*
 * Holds the rows a bookings view shows and tells for a row whether its booking is selected or
 * busy. Selection and busy state are kept by booking id, apart from the rows, so they outlive a
 * new list and may name a booking that is not in it. Each setter returns early when nothing
 * changed, so views are only told of real changes.
 */
#include "booking_list_model.h"

#include "booking_status.h"

BookingListModel::BookingListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

BookingListModel::~BookingListModel() = default;

void BookingListModel::setBookings(const QList<BookingModel> &bookings)
{
    // An unchanged list must not reset the model, since a reset makes an attached view drop its
    // current row.
    if (bookings == _bookings)
        return;
    beginResetModel();
    _bookings = bookings;
    endResetModel();
}

void BookingListModel::setSelectedId(std::optional<int> bookingId)
{
    if (bookingId == _selectedId)
        return;
    _selectedId = bookingId;
    // With no rows the last row would be -1; rows that come later read the new id anyway.
    if (!_bookings.isEmpty())
        emit dataChanged(index(0), index(int(_bookings.size()) - 1), { SelectedRole });
}

void BookingListModel::setBusyIds(const QSet<int> &ids)
{
    if (ids == _busyIds)
        return;
    _busyIds = ids;
    if (!_bookings.isEmpty())
        emit dataChanged(index(0), index(int(_bookings.size()) - 1), { BusyRole });
}

std::optional<int> BookingListModel::rowOf(int bookingId) const
{
    for (int i = 0; i < _bookings.size(); ++i) {
        if (_bookings[i].bookingId == bookingId)
            return i;
    }
    return std::nullopt;
}

int BookingListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_bookings.size());
}

QVariant BookingListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _bookings.size())
        return {};
    const BookingModel &b = _bookings[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // One arg() call fills all three places, so a patient name holding "%2" is shown as it is.
        return QStringLiteral("%1, %2, %3").arg(b.patientName, BookingStatus::label(b.status), b.bookingDate);
    case SelectedRole:
        return _selectedId && *_selectedId == b.bookingId;
    case BusyRole:
        return _busyIds.contains(b.bookingId);
    case BookingIdRole:
        return b.bookingId;
    default:
        return {};
    }
}
