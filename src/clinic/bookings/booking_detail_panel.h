#pragma once

#include "booking_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class BookingProvider;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class WriteSender;

/// One booking of the bookings section and its actions: reschedule,
/// payment, status changes, delete and, for a cancelled booking, booking the
/// patient again. It keeps no copy: the booking is looked up by id in the
/// bookings list whenever the list changes.
class BookingDetailPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingDetailPanel)

public:
    BookingDetailPanel(int bookingId, std::function<void()> onClose, QWidget *parent = nullptr);
    ~BookingDetailPanel() override;

    int bookingId() const { return _bookingId; }
    /// True while a change of this booking is on its way; its actions wait.
    bool isBusy() const { return _busy; }

    /// Runs an entry of the actions menu: "reschedule", "payment",
    /// "confirmed", "completed", "cancelled" or "delete".
    void runAction(const QString &action);
    /// The actions the menu offers for the booking as it is now.
    QStringList actions() const;
    void rebook();

private:
    std::optional<BookingModel> _booking() const;
    void _refresh();
    void _setBusy(bool busy);
    void _showActionsMenu();
    void _changeStatus(const BookingModel &b, const QString &status);
    void _sendStatus(int bookingId, const QString &status);
    void _updatePayment(const BookingModel &b);
    void _delete(const BookingModel &b);
    void _sendDelete(int bookingId);
    void _openForm(const BookingModel &b, const QDate &day);
    void _bookSameSlot(const BookingModel &b, const QDate &day);

    int _bookingId;
    std::function<void()> _onClose;
    BookingProvider &_bookings;
    bool _busy = false;
    WriteSender *_statusSender = nullptr;
    WriteSender *_paymentSender = nullptr;
    WriteSender *_deleteSender = nullptr;
    WriteSender *_rebookSender = nullptr;

    QWidget *_content = nullptr;
    QLabel *_missing = nullptr;
    QLabel *_avatar = nullptr;
    QLabel *_name = nullptr;
    QLabel *_mobile = nullptr;
    QLabel *_code = nullptr;
    QWidget *_badgeHost = nullptr;
    QToolButton *_menuButton = nullptr;
    QVBoxLayout *_details = nullptr;
    QPushButton *_rebook = nullptr;
};
