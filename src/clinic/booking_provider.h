#pragma once

#include "booking_filters.h"
#include "booking_model.h"
#include "booking_service.h"
#include "future.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

/// The bookings list of the window: the loaded pages, the four filters,
/// paging, loading flags and the last error, a filtered and sorted view, the
/// four booking changes, and a 20-second poll for new pending bookings while
/// the bookings section is open. It lives as long as the window, so filters
/// and rows survive leaving the section; the end of a session resets it.
///
/// Only the answer of the latest load applies (a stale answer or failure is
/// dropped); a load made after a "load more" was sent drops that page; the
/// end of a session drops every answer still on its way.
class BookingProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingProvider)

public:
    static constexpr int kPageSize = 50;
    static constexpr int kPollSize = 20;
    static constexpr int kPollIntervalMs = 20000;
    static constexpr int kSearchDebounceMs = 600;

    explicit BookingProvider(QObject *parent = nullptr);
    ~BookingProvider() override;

    /// The loaded pages in answer order, polled new bookings on top.
    const QList<BookingModel> &bookings() const { return _bookings; }
    /// `bookings` through the filters, by slot number; computed once per change.
    const QList<BookingModel> &filteredBookings() const;
    /// The server's total for the filters, plus the polled inserts they show.
    int totalCount() const { return _totalCount; }
    /// The offset of the next page: entries received for the current filters.
    int nextOffset() const { return _offset; }
    bool hasMore() const { return _offset < _totalCount; }
    bool isLoading() const { return _isLoading; }
    bool isLoadingMore() const { return _isLoadingMore; }
    const std::optional<QString> &error() const { return _error; }

    const BookingFilters &filters() const { return _filters; }
    QString statusFilter() const { return _filters.status; }
    QString searchQuery() const { return _filters.search; }
    std::optional<int> doctorFilter() const { return _filters.doctorId; }
    std::optional<QString> dateFilter() const { return _filters.date; }
    std::optional<int> pharmacyId() const { return _pharmacyId; }

    /// The first page for the current filters; completes when it is applied
    /// or dropped, never fails (a failure goes to `error`).
    Future<Done> load(int pharmacyId);
    /// Appends the next page, skipping bookings already listed; does nothing
    /// while a page is loading or when every booking is loaded.
    Future<Done> loadMore(int pharmacyId);

    /// Each sets its filter, notifies, then reloads with the stored pharmacy.
    void setStatus(const QString &status);
    void setDateFilter(const std::optional<QString> &date);
    void setDoctorFilter(std::optional<int> doctorId);
    /// Narrows the list at once; the backend reload follows 600 ms after the last change.
    void setSearchQuery(const QString &query);
    /// Status "pending_confirmed", every doctor and date, no search; reloads.
    void clearFilters();
    bool isSearchReloadPending() const;
    /// Runs the pending search reload now, as its timer would.
    void runPendingSearchReload();

    /// The answer once the backend accepted. A status change replaces the
    /// listed copy; the other changes reload the list before they complete.
    /// A refusal fails with the answer's "message" (an empty one when it sent
    /// none) and leaves it, or the change's own text, in `error`; a change of unknown outcome (no
    /// answer, or one that says neither) reloads the list, which shows
    /// whether it was made, then fails with that outcome.
    Future<QJsonObject> updateStatus(int bookingId, int pharmacyId, const QString &status);
    Future<QJsonObject> updatePayment(int bookingId, const QString &paymentStatus, int pharmacyId, double paidAmount);
    Future<QJsonObject> rescheduleBooking(const QString &bookingDate, int bookingId, const QString &bookingTime,
        int pharmacyId, std::optional<int> slotId = std::nullopt);
    Future<QJsonObject> deleteBooking(int bookingId, int pharmacyId);

    /// Starts the 20-second poll and ticks at once. Completes when that first
    /// answer has been read; does nothing while polling.
    ///
    /// The alert rings for a pending booking whose id is above every id the
    /// session has seen (a page, a poll, a change made here): booking ids grow
    /// with creation, so only a booking made after the list was first read
    /// is news, however many pages the list holds. The poll's first answer of
    /// the session only learns: a first page read under a doctor or a date
    /// has not seen the newest pending booking of the others.
    Future<Done> startPolling(int pharmacyId);
    void stopPolling();
    bool isPolling() const { return _polling; }
    bool isPollTimerActive() const;
    /// One tick now, as the timer runs it; completes when it has been applied,
    /// dropped or skipped.
    Future<Done> pollNow();

    /// The end of a session: back to the state of a new holder, polling
    /// stopped, and every answer of a request sent before it dropped.
    void resetForSessionEnd();

    /// A booking made or changed here is no news when a read brings it.
    void noteSeen(int bookingId);
    /// The highest booking id the session has seen; none before the first read.
    std::optional<int> highestSeenId() const { return _highestSeenId; }

signals:
    void changed();

private:
    Future<Done> _reload();
    /// The list filtered at once by the filters just set; the backend's page for them follows.
    void _refilter();
    /// A list read failed: the newest read says why and ends `loading`, the
    /// flag it raised; the answer of an overtaken one changes nothing.
    void _loadFailed(quint64 request, const ApiException &e, const QString &fallback, bool &loading);
    BookingQuery _listQuery(int offset) const;
    void _invalidate();
    void _notify();
    Future<QJsonObject> _change(const Future<QJsonObject> &answer, int pharmacyId, const QString &refusedText,
        const QString &failureText, std::function<Future<QJsonObject>(const QJsonObject &answer)> apply);
    Future<QJsonObject> _changeThenReload(
        const Future<QJsonObject> &answer, int pharmacyId, const QString &failureText);
    /// Rings for the news of an applied page, then counts its ids as seen.
    void _learn(const QList<BookingModel> &page);

    BookingService _service;
    QList<BookingModel> _bookings;
    mutable std::optional<QList<BookingModel>> _filtered;
    int _offset = 0;
    int _totalCount = 0;
    bool _isLoading = false;
    bool _isLoadingMore = false;
    std::optional<QString> _error;
    BookingFilters _filters;
    std::optional<int> _pharmacyId;
    QTimer *_searchDebounce = nullptr;
    QTimer *_pollTimer = nullptr;
    bool _polling = false;
    bool _pollInFlight = false;
    /// The highest booking id a page, a poll or a change showed this session.
    std::optional<int> _highestSeenId;
    /// The poll has answered once this session.
    bool _pollPrimed = false;
    /// Counts `load` calls; an answer applies only while no later load started.
    quint64 _requestId = 0;
    /// Changes at the end of a session; answers of an older one are dropped.
    quint64 _generation = 0;
    /// Stamps of local changes: a poll sent before a booking's stamp keeps its hands off it.
    quint64 _changeStamp = 0;
    QHash<int, quint64> _changedAt;
};
