/*
 * Keeps one bookings list in step with the backend by three routes: page loads, changes made here
 * and a timed poll. A load takes a new `_requestId`, and an answer that no longer carries the
 * current number is dropped; changes and ticks compare `_generation` instead, which moves only
 * when a session ends. Whatever touches the rows or filters drops the cached view first and then
 * notifies, so listeners read fresh rows. Pages, ticks and status changes all raise
 * `_highestSeenId`, which decides whether a pending booking rings.
 */
#include "booking_provider.h"

#include "booking_poll_merge.h"
#include "booking_status.h"
#include "json_read.h"
#include "notification_sound_service.h"
#include "write_outcome.h"

#include <QTimer>

namespace
{

// The service marks an unreadable page only by its message text, so the comparison is on that
// text. Such a failure shows the caller's own words; the message of any other failure is shown as
// it came.
QString loadError(const ApiException &e, const QString &fallback)
{
    return e.message == BookingService::unreadableAnswer() ? fallback : e.message;
}

} // namespace

BookingProvider::BookingProvider(QObject *parent)
    : QObject(parent)
    , _searchDebounce(new QTimer(this))
    , _pollTimer(new QTimer(this))
{
    // Being single-shot, the debounce fires once after the last `start()`, since starting a
    // running timer begins its interval again. The poll timer repeats, but stays idle until
    // `startPolling`.
    _searchDebounce->setSingleShot(true);
    _searchDebounce->setInterval(kSearchDebounceMs);
    connect(_searchDebounce, &QTimer::timeout, this, [this] { _reload(); });
    _pollTimer->setInterval(kPollIntervalMs);
    connect(_pollTimer, &QTimer::timeout, this, [this] { pollNow(); });
}

BookingProvider::~BookingProvider() = default;

// Filters on the first read after `_invalidate` and answers later reads from the cache. The
// reference points into that cache, so don't hold it across a change of the list or the filters.
const QList<BookingModel> &BookingProvider::filteredBookings() const
{
    if (!_filtered)
        _filtered = _filters.apply(_bookings);
    return *_filtered;
}

// Call this after changing `_bookings` or `_filters` and before `_notify`; otherwise listeners
// that read `filteredBookings` during the signal get the old rows.
void BookingProvider::_invalidate()
{
    _filtered.reset();
}

void BookingProvider::_notify()
{
    emit changed();
}

// The first page and later ones both build their query here, so an offset counts through the same
// criteria. An empty search stays unset.
BookingQuery BookingProvider::_listQuery(int offset) const
{
    BookingQuery q;
    q.status = _filters.serverStatus();
    if (!_filters.search.isEmpty())
        q.search = _filters.search;
    q.date = _filters.date;
    q.doctorId = _filters.doctorId;
    q.limit = kPageSize;
    q.offset = offset;
    return q;
}

Future<Done> BookingProvider::load(int pharmacyId)
{
    _pharmacyId = pharmacyId;
    // If load 5 is still on its way when load 6 starts, the answer to 5 finds 6 in `_requestId`
    // and only completes its own future.
    const quint64 request = ++_requestId;
    _isLoading = true;
    _error.reset();
    // The old rows and total stay in place until the answer comes. `loadMore` can't act on the
    // zero offset meanwhile, because `_isLoading` holds it back.
    _offset = 0;
    // A page of more in flight belongs to the old list: its answer is dropped.
    _isLoadingMore = false;
    _notify();

    Future<Done> done;
    _service.getBookings(pharmacyId, _listQuery(0))
        .then(
            this,
            [this, request, done](const PaginatedBookings &page) mutable {
                // The flags belong to the newer load by now, so an overtaken answer leaves them
                // alone, but it still completes its future so that no caller waits forever.
                if (request != _requestId) {
                    done.resolve(Done {});
                    return;
                }
                _bookings = page.bookings;
                _totalCount = page.totalCount;
                _offset = int(page.bookings.size());
                _invalidate();
                _isLoading = false;
                _notify();
                _learn(page.bookings);
                done.resolve(Done {});
            },
            [this, request, done](const ApiException &e) mutable {
                // `_isLoading` is handed over by reference, so `_loadFailed` can lower it after
                // checking the request number.
                _loadFailed(request, e, QStringLiteral("Failed to load bookings"), _isLoading);
                done.resolve(Done {});
            });
    return done;
}

Future<Done> BookingProvider::loadMore(int pharmacyId)
{
    if (_isLoading || _isLoadingMore || _offset >= _totalCount)
        return Future<Done>::resolved(Done {});
    // Takes the current number without raising it: the page belongs to the list of the last
    // `load`, and any later `load` makes it stale.
    const quint64 request = _requestId;
    const int offset = _offset;
    _isLoadingMore = true;
    _notify();

    Future<Done> done;
    _service.getBookings(pharmacyId, _listQuery(offset))
        .then(
            this,
            [this, request, offset, done](const PaginatedBookings &page) mutable {
                if (request != _requestId) {
                    done.resolve(Done {});
                    return;
                }
                // Rows can shift between two page reads, and the poll inserts rows too, so a page
                // may repeat listed bookings. Adding each appended id to the set also catches a
                // repeat within the page.
                QSet<int> listed;
                for (const BookingModel &b : std::as_const(_bookings))
                    listed.insert(b.bookingId);
                for (const BookingModel &b : page.bookings) {
                    if (!listed.contains(b.bookingId)) {
                        _bookings.append(b);
                        listed.insert(b.bookingId);
                    }
                }
                _totalCount = page.totalCount;
                // Counts rows received, not rows appended. With offset 50 and a page of 50 holding
                // one listed booking, the list grows by 49 while the offset becomes 100; counting
                // appended rows would ask for the last one again.
                _offset = offset + int(page.bookings.size());
                _invalidate();
                _isLoadingMore = false;
                _notify();
                _learn(page.bookings);
                done.resolve(Done {});
            },
            [this, request, done](const ApiException &e) mutable {
                _loadFailed(request, e, QStringLiteral("Failed to load more bookings"), _isLoadingMore);
                done.resolve(Done {});
            });
    return done;
}

void BookingProvider::_learn(const QList<BookingModel> &page)
{
    // The comparison must come before the raise below: once the mark includes this page, none of
    // its ids lies above it and nothing would ring.
    if (!BookingPollMerge::news(page, _highestSeenId).isEmpty())
        NotificationSoundService::instance().play();
    _highestSeenId = BookingPollMerge::raised(_highestSeenId, page);
}

// Only ever raises the mark. An id of 0 or less is ignored, so it can't become the first mark of a
// session.
void BookingProvider::noteSeen(int bookingId)
{
    if (bookingId > 0 && (!_highestSeenId || bookingId > *_highestSeenId))
        _highestSeenId = bookingId;
}

void BookingProvider::_loadFailed(quint64 request, const ApiException &e, const QString &fallback, bool &loading)
{
    // Without this check a late failure would put its error over the newer load's state and end
    // that load's flag early.
    if (request != _requestId)
        return;
    _error = loadError(e, fallback);
    loading = false;
    _notify();
}

// Until `load` or `startPolling` has stored a pharmacy there is nothing to ask for, so filters set
// before then only take effect locally.
Future<Done> BookingProvider::_reload()
{
    if (!_pharmacyId)
        return Future<Done>::resolved(Done {});
    return load(*_pharmacyId);
}

void BookingProvider::_refilter()
{
    _invalidate();
    _notify();
    _reload();
}

void BookingProvider::setStatus(const QString &status)
{
    _filters.status = status;
    _refilter();
}

void BookingProvider::setDateFilter(const std::optional<QString> &date)
{
    _filters.date = date;
    _refilter();
}

void BookingProvider::setDoctorFilter(std::optional<int> doctorId)
{
    _filters.doctorId = doctorId;
    _refilter();
}

// Unlike the other setters this doesn't reload at once: each call restarts the debounce, so a
// burst of typing costs one request.
void BookingProvider::setSearchQuery(const QString &query)
{
    _filters.search = query;
    _invalidate();
    _notify();
    _searchDebounce->start();
}

void BookingProvider::clearFilters()
{
    _filters = BookingFilters();
    _refilter();
}

bool BookingProvider::isSearchReloadPending() const
{
    return _searchDebounce->isActive();
}

void BookingProvider::runPendingSearchReload()
{
    if (!_searchDebounce->isActive())
        return;
    // Stopped before the reload, or the timer would fire later and load the same page a second
    // time.
    _searchDebounce->stop();
    _reload();
}

// The request is sent while the arguments of `_change` are built; the lambda runs only once the
// backend has accepted. There is no reload, so the row keeps its place and the total and offset
// stay as they were.
Future<QJsonObject> BookingProvider::updateStatus(int bookingId, int pharmacyId, const QString &status)
{
    return _change(_service.updateStatus(bookingId, pharmacyId, status), pharmacyId,
        QStringLiteral("Status change rejected"), QStringLiteral("Failed to update status"),
        [this, bookingId, status](const QJsonObject &answer) {
            for (BookingModel &b : _bookings) {
                if (b.bookingId == bookingId) {
                    b = b.withStatus(status);
                    break;
                }
            }
            // A tick sent at stamp 4 may carry the status from before this change. The change gets
            // stamp 5, and as 5 is above 4 the merge leaves the row alone; a tick sent later, at
            // stamp 5, may update it again.
            _changedAt.insert(bookingId, ++_changeStamp);
            noteSeen(bookingId);
            _invalidate();
            _notify();
            return Future<QJsonObject>::resolved(answer);
        });
}

// Judges the answer of a change and runs `apply` only on acceptance. `result` is completed on
// every path: by `apply`, by a refusal, by a failure, or after the reload that follows an unknown
// outcome. The copies captured in the lambdas share one state with the future returned.
Future<QJsonObject> BookingProvider::_change(const Future<QJsonObject> &answer, int pharmacyId,
    const QString &refusedText, const QString &failureText,
    std::function<Future<QJsonObject>(const QJsonObject &answer)> apply)
{
    const quint64 generation = _generation;
    Future<QJsonObject> result;
    // A change of unknown outcome may be on the backend: the list shows whether it is.
    auto unknown = [this, pharmacyId, result](const ApiException &e) mutable {
        // `load` never fails, so one handler is enough. It also clears `_error`, so the unknown
        // outcome reaches the caller only through the rejected future.
        load(pharmacyId).then(this, [result, e](const Done &) mutable { result.reject(e); });
    };
    answer.then(
        this,
        [this, generation, refusedText, apply, unknown, result](const QJsonObject &o) mutable {
            // The session has ended: the answer is handed on unjudged, and `apply` is skipped
            // because it could reload the old pharmacy into an emptied list.
            if (generation != _generation) {
                result.resolve(o);
                return;
            }
            // Without a message of the backend's the refusal carries none: each view has its own words.
            if (auto failure = WriteOutcomes::failureOf(o, QString())) {
                if (failure->isUnknownOutcome()) {
                    unknown(*failure);
                    return;
                }
                _error = failure->message.isEmpty() ? refusedText : failure->message;
                _notify();
                result.reject(*failure);
                return;
            }
            // `apply` returns a future of its own, so a change that reloads completes only after
            // the reload has.
            apply(o).then(
                this, [result](const QJsonObject &done) mutable { result.resolve(done); },
                [result](const ApiException &e) mutable { result.reject(e); });
        },
        [this, generation, failureText, unknown, result](const ApiException &e) mutable {
            if (generation != _generation) {
                result.reject(e);
                return;
            }
            if (e.isUnknownOutcome()) {
                unknown(e);
                return;
            }
            // The list shows the change's own text, while the caller still receives the original
            // exception with its details.
            _error = failureText;
            _notify();
            result.reject(e);
        });
    return result;
}

Future<QJsonObject> BookingProvider::_changeThenReload(
    const Future<QJsonObject> &answer, int pharmacyId, const QString &failureText)
{
    // `map` swaps the empty result of the load for the backend's answer. A reload that fails
    // leaves its text in `_error`, but the change still counts as done.
    return _change(answer, pharmacyId, failureText, failureText,
        [this, pharmacyId](const QJsonObject &o) { return load(pharmacyId).map([o](const Done &) { return o; }); });
}

Future<QJsonObject> BookingProvider::updatePayment(
    int bookingId, const QString &paymentStatus, int pharmacyId, double paidAmount)
{
    return _changeThenReload(_service.updatePayment(bookingId, paymentStatus, pharmacyId, paidAmount), pharmacyId,
        QStringLiteral("Failed to update payment"));
}

Future<QJsonObject> BookingProvider::rescheduleBooking(
    const QString &bookingDate, int bookingId, const QString &bookingTime, int pharmacyId, std::optional<int> slotId)
{
    return _changeThenReload(_service.rescheduleBooking(bookingDate, bookingId, bookingTime, pharmacyId, slotId),
        pharmacyId, QStringLiteral("Failed to reschedule booking"));
}

Future<QJsonObject> BookingProvider::deleteBooking(int bookingId, int pharmacyId)
{
    return _changeThenReload(
        _service.deleteBooking(bookingId, pharmacyId), pharmacyId, QStringLiteral("Failed to delete booking"));
}

Future<Done> BookingProvider::startPolling(int pharmacyId)
{
    // While polling runs, a call with another pharmacy is ignored too; stop first to switch.
    if (_polling)
        return Future<Done>::resolved(Done {});
    _polling = true;
    _pharmacyId = pharmacyId;
    _pollTimer->start();
    return pollNow();
}

// A tick already sent isn't recalled: its answer still merges into the list, because only the end
// of a session changes `_generation`.
void BookingProvider::stopPolling()
{
    _pollTimer->stop();
    _polling = false;
}

bool BookingProvider::isPollTimerActive() const
{
    return _pollTimer->isActive();
}

// Allows one tick at a time: when an answer takes longer than the interval, the next ticks are
// skipped instead of queued.
Future<Done> BookingProvider::pollNow()
{
    if (!_pharmacyId || _pollInFlight)
        return Future<Done>::resolved(Done {});
    _pollInFlight = true;
    const quint64 generation = _generation;
    const quint64 sentAtStamp = _changeStamp;
    // The list's filters are left out on purpose of the alert, which covers every doctor and date;
    // the merge uses them only to count the inserts they show.
    BookingQuery q;
    q.status = BookingStatus::pending;
    q.limit = kPollSize;

    Future<Done> done;
    // The raw answer: a tick that is no success, or holds no "bookings", is
    // no news and must leave the known ids as they were.
    _service.getBookingsAnswer(*_pharmacyId, q)
        .then(
            this,
            [this, generation, sentAtStamp, done](const QJsonObject &answer) mutable {
                // `resetForSessionEnd` has already cleared `_pollInFlight`, and it may now stand
                // for a tick of the next session, so it isn't touched here.
                if (generation != _generation) {
                    done.resolve(Done {});
                    return;
                }
                // Lowered before the early returns below; if one of them left it raised, every
                // later tick would be skipped.
                _pollInFlight = false;
                const auto page = PaginatedBookings::fromJson(answer);
                // An answer without "success" is accepted as long as it holds the list; only one
                // that has the field and doesn't report success is refused.
                const bool refused = answer.contains(QStringLiteral("success")) && !Json::isSuccess(answer);
                if (refused || !answer.value(QStringLiteral("bookings")).isArray() || !page) {
                    done.resolve(Done {});
                    return;
                }
                if (!_pollPrimed) {
                    _pollPrimed = true;
                    _highestSeenId = BookingPollMerge::raised(_highestSeenId, page->bookings);
                    done.resolve(Done {});
                    return;
                }
                QSet<int> changedLocally;
                for (auto it = _changedAt.cbegin(); it != _changedAt.cend(); ++it) {
                    if (it.value() > sentAtStamp)
                        changedLocally.insert(it.key());
                }
                const BookingPollMerge merge = BookingPollMerge::merge(
                    _bookings, page->bookings, _highestSeenId, _filters, changedLocally);
                _highestSeenId = merge.highestSeen;
                if (!merge.newIds.isEmpty())
                    NotificationSoundService::instance().play();
                if (merge.changed) {
                    _bookings = merge.bookings;
                    // `_offset` stays, since it counts only rows that page reads delivered.
                    _totalCount += merge.insertedMatching;
                    _invalidate();
                    _notify();
                }
                done.resolve(Done {});
            },
            [this, generation, done](const ApiException &) mutable {
                // A failed tick leaves `_error` alone; the next tick simply tries again.
                if (generation == _generation)
                    _pollInFlight = false;
                done.resolve(Done {});
            });
    return done;
}

void BookingProvider::resetForSessionEnd()
{
    // Both counters move on and are never set back to 0, because a reused number would let an old
    // answer pass as current. `_requestId` drops page reads, `_generation` drops changes and
    // ticks.
    ++_generation;
    ++_requestId;
    stopPolling();
    _searchDebounce->stop();
    _bookings.clear();
    _offset = 0;
    _totalCount = 0;
    _isLoading = false;
    _isLoadingMore = false;
    _error.reset();
    _filters = BookingFilters();
    _pharmacyId.reset();
    _pollInFlight = false;
    _highestSeenId.reset();
    _pollPrimed = false;
    _changedAt.clear();
    _invalidate();
    _notify();
}
