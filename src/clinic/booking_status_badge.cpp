#include "booking_status_badge.h"

#include "booking_status.h"
#include "booking_status_look.h"

BookingStatusBadge::BookingStatusBadge(const QString &status, double fontSize, QWidget *parent)
    : QLabel(parent)
    , _fontSize(fontSize)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStatus(status);
}

void BookingStatusBadge::setStatus(const QString &status)
{
    _status = status;
    setText(status.toUpper());
    setAccessibleName(QStringLiteral("Status ") + BookingStatus::label(status));
    _restyle();
}

void BookingStatusBadge::_restyle()
{
    const QColor c = BookingStatus::color(_status);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: rgba(%2, %3, %4, 31); border-radius: 12px;"
                                 " padding: 4px 10px; font-weight: 700; font-size: %5px; }")
                      .arg(c.name())
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue())
                      .arg(_fontSize));
}
