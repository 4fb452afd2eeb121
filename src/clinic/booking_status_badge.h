#pragma once

#include <QLabel>
#include <QString>

/// The small coloured label of a booking's status: the text in capitals,
/// bold, in the status colour on a rounded box of the same colour at 12 %.
/// The status comes from the backend, so it is shown as plain text.
class BookingStatusBadge final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingStatusBadge)

public:
    /// The detail panel uses 12 pixels, the list rows 11.
    explicit BookingStatusBadge(const QString &status, double fontSize = 11, QWidget *parent = nullptr);

    QString status() const { return _status; }
    void setStatus(const QString &status);

private:
    void _restyle();

    QString _status;
};
