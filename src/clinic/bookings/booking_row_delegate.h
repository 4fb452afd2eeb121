#pragma once

#include "booking_model.h"

#include <QRect>
#include <QStyledItemDelegate>

/// Draws one booking of the list as a card: status icon, patient, contact,
/// schedule and money lines, the status control and the call and WhatsApp
/// buttons. The list view asks `hitAt` which of them a click meant.
class BookingRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingRowDelegate)

public:
    static constexpr int kRowHeight = 112;

    enum class Hit { row, status, call, whatsApp };

    struct Areas {
        QRect card;
        QRect status;
        QRect call;
        QRect whatsApp;
    };
    static Areas areas(const QRect &rowRect);
    /// A click on the status control counts only where the booking offers a change.
    static Hit hitAt(const QRect &rowRect, const BookingModel &booking, const QPoint &pos);

    explicit BookingRowDelegate(QObject *parent = nullptr);
    ~BookingRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
