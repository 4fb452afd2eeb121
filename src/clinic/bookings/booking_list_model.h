#pragma once

#include "booking_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include <optional>

/// The rows of the bookings list: the state holder's filtered view, the
/// selected booking and the bookings whose status change is on its way.
class BookingListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingListModel)

public:
    enum Role { SelectedRole = Qt::UserRole + 1, BusyRole, BookingIdRole };

    explicit BookingListModel(QObject *parent = nullptr);
    ~BookingListModel() override;

    void setBookings(const QList<BookingModel> &bookings);
    void setSelectedId(std::optional<int> bookingId);
    void setBusyIds(const QSet<int> &ids);

    const BookingModel &booking(int row) const { return _bookings.at(row); }
    std::optional<int> rowOf(int bookingId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<BookingModel> _bookings;
    std::optional<int> _selectedId;
    QSet<int> _busyIds;
};
