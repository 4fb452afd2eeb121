#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class BookingDetailPanel;
class BookingListModel;
class BookingListView;
class BookingProvider;
class DoctorProvider;
class LoadStateView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class WriteSender;

/// The "Bookings" section: the searchable, filtered and paged list beside
/// the selected booking's detail, quick status changes, calls and WhatsApp
/// on every row, a new booking and the bulk date move. While it is shown the
/// bookings list polls for new pending bookings.
class BookingsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingsSection)

public:
    static constexpr int kWideFrom = 720;
    static constexpr int kListWidth = 400;

    /// `args` may hold "status", which replaces the status filter at opening.
    explicit BookingsSection(const QVariantMap *args = nullptr, QWidget *parent = nullptr);
    ~BookingsSection() override;

    std::optional<int> selectedBookingId() const { return _selectedId; }
    void selectBooking(std::optional<int> bookingId);
    BookingDetailPanel *detailPanel() const;
    BookingListModel *listModel() const { return _model; }
    BookingListView *listView() const { return _list; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _open();
    void _startPolling();
    void _stopPolling();
    void _refresh();
    void _refreshDoctors();
    void _applyLayout();
    void _showDetail();
    void _pickDateFilter();
    void _openBulkEdit();
    void _showStatusMenu(int row, const QPoint &at);
    void _changeStatusInline(int bookingId, const QString &status);
    void _maybeLoadMore();

    BookingProvider &_bookings;
    DoctorProvider &_doctors;
    std::optional<QString> _argStatus;
    bool _opened = false;
    std::optional<int> _selectedId;
    QSet<int> _statusInFlight;
    QHash<int, WriteSender *> _statusSenders;

    QWidget *_listPane = nullptr;
    QWidget *_divider = nullptr;
    QWidget *_backBar = nullptr;
    QLabel *_backTitle = nullptr;
    QStackedWidget *_detailStack = nullptr;
    QWidget *_prompt = nullptr;
    QPointer<BookingDetailPanel> _detail;

    QLabel *_title = nullptr;
    QLineEdit *_search = nullptr;
    QComboBox *_statusBox = nullptr;
    QComboBox *_doctorBox = nullptr;
    QToolButton *_dateButton = nullptr;
    QToolButton *_dateClear = nullptr;
    QWidget *_filterBar = nullptr;
    QLabel *_resultCount = nullptr;
    LoadStateView *_body = nullptr;
    BookingListModel *_model = nullptr;
    BookingListView *_list = nullptr;
    QWidget *_footerSpinner = nullptr;
    QPushButton *_loadMore = nullptr;
    QLabel *_showing = nullptr;
};
