#pragma once

#include "booking_filter.h"
#include "bookings_data.h"
#include "dashboard_service.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class LoadStateView;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TapCard;

/// Section 0, the first view after login: a greeting, today's booking
/// figures, the booking revenue and the quick booking by doctor. Its tiles
/// open the bookings section through `onNavigate` (section index and an
/// optional argument map); its cards and "+" open the clinic's booking form.
class DashboardHome final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardHome)

public:
    using Navigate = std::function<void(int index, const std::optional<QVariantMap> &args)>;

    /// Navigates through the dashboard that holds it.
    explicit DashboardHome(QWidget *parent = nullptr);
    explicit DashboardHome(Navigate onNavigate, QWidget *parent = nullptr);
    ~DashboardHome() override;

    /// Loads the overview, then the doctors' counts; a newer load drops an older one's answers.
    void reload();
    BookingFilter filter() const { return _filter; }
    bool isLoading() const { return _loading; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showState();
    void _fillFigures();
    void _fillDoctors();
    void _layoutTiles();
    void _layoutDoctors();
    void _fitGreeting();
    void _setFilter(BookingFilter filter);
    void _bookWithDoctor(int doctorId);
    void _bookFree();

    Navigate _onNavigate;
    DashboardService _service;
    /// The figures of the last overview that read; a failed reload keeps them.
    std::optional<BookingsData> _data;
    QList<DoctorBookingsSummary> _doctors;
    /// The doctors were read once: until then none listed is no "No doctors added yet".
    bool _doctorsRead = false;
    BookingFilter _filter = BookingFilter::today;
    bool _loading = true;
    std::optional<QString> _error;
    bool _loadedOnce = false;
    quint64 _generation = 0;

    LoadStateView *_state = nullptr;
    QWidget *_content = nullptr;
    QWidget *_body = nullptr;
    QLabel *_greeting = nullptr;
    QWidget *_refresh = nullptr;
    QLabel *_date = nullptr;
    QGridLayout *_tileGrid = nullptr;
    QList<TapCard *> _tiles;
    QList<QLabel *> _tileValues;
    QList<QLabel *> _revenue;
    QList<QPushButton *> _chips;
    QLabel *_doctorsEmpty = nullptr;
    QWidget *_doctorArea = nullptr;
    QGridLayout *_doctorGrid = nullptr;
    QList<TapCard *> _doctorCards;
    QToolButton *_addBooking = nullptr;
};
