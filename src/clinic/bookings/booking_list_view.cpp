/*
 * Turns presses and keys on the list into signals that carry a row number. What a press hits is
 * decided by the row delegate from the same areas it paints, so picture and click target agree.
 * The view's own selection is switched off: only the current row moves here, and the highlighted
 * booking comes from the model.
 */
#include "booking_list_view.h"

#include "booking_list_model.h"
#include "booking_row_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

BookingListView::BookingListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("bookingList"));
    setAccessibleName(QStringLiteral("Bookings"));
    // Holds because the delegate gives each row the same height; rows of differing height would be
    // laid out wrongly.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new BookingRowDelegate(this));
}

BookingListView::~BookingListView() = default;

void BookingListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    auto *list = qobject_cast<BookingListModel *>(model());
    if (!index.isValid() || !list || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The base handler is skipped for a left press on a row, so the current row and the focus are
    // moved here; the arrow keys then go on from the pressed card.
    setCurrentIndex(index);
    setFocus(Qt::MouseFocusReason);
    const QRect rect = visualRect(index);
    switch (BookingRowDelegate::hitAt(rect, list->booking(index.row()), event->position().toPoint())) {
    case BookingRowDelegate::Hit::status:
        emit statusMenuAsked(index.row(), viewport()->mapToGlobal(BookingRowDelegate::areas(rect).status.bottomLeft()));
        break;
    case BookingRowDelegate::Hit::call:
        emit callAsked(index.row());
        break;
    case BookingRowDelegate::Hit::whatsApp:
        emit whatsAppAsked(index.row());
        break;
    case BookingRowDelegate::Hit::row:
        emit rowPicked(index.row());
        break;
    }
    event->accept();
}

void BookingListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Returning here keeps the key from the base class, which on many platforms would also
            // emit activated().
            emit rowPicked(index.row());
            return;
        }
        if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Menu) {
            const QRect rect = visualRect(index);
            emit statusMenuAsked(
                index.row(), viewport()->mapToGlobal(BookingRowDelegate::areas(rect).status.bottomLeft()));
            return;
        }
    }
    QListView::keyPressEvent(event);
}
