#include "booking_status_badge.h"

#include "app_theme.h"
#include "booking_status.h"
#include "booking_status_look.h"

BookingStatusBadge::BookingStatusBadge(const QString &status, double fontSize, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The font and the room around the text are the label's own, not the
    // style sheet's, so its size hint is measured in the font it paints in:
    // a longer status widens the badge rather than being cut.
    QFont bold = font();
    bold.setPixelSize(qRound(fontSize));
    bold.setBold(true);
    setFont(bold);
    setContentsMargins(10, 4, 10, 4);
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
    AppTheme::setSheet(this,
        QStringLiteral("QLabel { color: @%1; background-color: @%1:0.122; border-radius: 12px; }")
            .arg(BookingStatus::role(_status)));
}
