/*
 * Keeps one growing list of patients in step with a paged service. load fetches the first page and
 * replaces the list, loadMore appends the page at _nextOffset, and a successful addPatient or
 * deletePatient calls load so that the list shows the change. Answers can arrive late, so each
 * request remembers a counter: pages compare _loadId, changes compare _generation, and a page with
 * an old number leaves the state alone. Views learn of new state through changed().
 */
#include "patient_provider.h"

#include "json_read.h"

namespace
{

QString pageError(const ApiException &e, const QString &fallback)
{
    // The directory's own text for an unreadable page; the register has its words for it.
    return e.message == QLatin1String("Invalid patient data from server") ? fallback : e.message;
}

} // namespace

PatientProvider::PatientProvider(QObject *parent)
    : QObject(parent)
{
}

PatientProvider::~PatientProvider() = default;

int PatientProvider::totalCount() const
{
    return _serverTotal != 0 ? _serverTotal : int(_patients.size());
}

bool PatientProvider::hasMore() const
{
    // With a total of 250 and 200 rows loaded there is more; without a total, a last page of 100
    // rows suggests more and one of 40 ends the list.
    if (_serverTotal > 0)
        return _patients.size() < _serverTotal;
    return _lastPageFull;
}

std::optional<QString> PatientProvider::_searchToSend() const
{
    if (_filters.search.isEmpty())
        return std::nullopt;
    return _filters.search;
}

Future<Done> PatientProvider::load(int pharmacyId)
{
    // Raising the number first makes the answers to earlier loads and pages stale; the old rows
    // stay in place until the new page arrives.
    const quint64 id = ++_loadId;
    _isLoading = true;
    _error.reset();
    _nextOffset = 0;
    // A page of more in flight belongs to the old search: it is dropped.
    _isLoadingMore = false;
    emit changed();

    Future<Done> done;
    _service.getPatients(pharmacyId, _searchToSend(), kPageSize, 0)
        .then(
            this,
            [this, id, done](const PaginatedPatients &page) mutable {
                if (id == _loadId) {
                    _patients = page.patients;
                    _serverTotal = page.totalCount;
                    _nextOffset = int(page.patients.size());
                    _lastPageFull = page.patients.size() >= kPageSize;
                    _isLoading = false;
                    emit changed();
                }
                // Resolved even when the answer is stale, so a caller waiting on an overtaken load
                // is still released.
                done.resolve(Done {});
            },
            [this, id, done](const ApiException &e) mutable {
                if (id == _loadId) {
                    _error = pageError(e, QStringLiteral("Failed to load patients"));
                    _isLoading = false;
                    emit changed();
                }
                done.resolve(Done {});
            });
    return done;
}

Future<Done> PatientProvider::loadMore(int pharmacyId)
{
    if (_isLoading || _isLoadingMore || !hasMore())
        return Future<Done>::resolved(Done {});
    // The number is taken without raising it, so a later load outdates this page.
    const quint64 id = _loadId;
    _isLoadingMore = true;
    emit changed();

    Future<Done> done;
    _service.getPatients(pharmacyId, _searchToSend(), kPageSize, _nextOffset)
        .then(
            this,
            [this, id, done](const PaginatedPatients &page) mutable {
                // A stale answer must leave _isLoadingMore alone too, since load has cleared it
                // and a newer page may have set it again.
                if (id == _loadId) {
                    _patients.append(page.patients);
                    _serverTotal = page.totalCount;
                    // Advances by the rows received, so 100 and then 37 give 137, and the short
                    // page clears _lastPageFull.
                    _nextOffset += int(page.patients.size());
                    _lastPageFull = page.patients.size() >= kPageSize;
                    _isLoadingMore = false;
                    emit changed();
                }
                done.resolve(Done {});
            },
            [this, id, done](const ApiException &e) mutable {
                if (id == _loadId) {
                    _error = pageError(e, QStringLiteral("Failed to load more patients"));
                    _isLoadingMore = false;
                    emit changed();
                }
                done.resolve(Done {});
            });
    return done;
}

Future<QJsonObject> PatientProvider::addPatient(
    const QString &name, const QString &mobile, int pharmacyId, const PatientDetails &details)
{
    // _generation moves at a session end but not with each load, so a search made meanwhile does
    // not stop the reload.
    const quint64 generation = _generation;
    Future<QJsonObject> result;
    _service.addPatient(name, mobile, pharmacyId, details)
        .then(
            this,
            [this, generation, pharmacyId, result](const QJsonObject &answer) mutable {
                if (!Json::isSuccess(answer)) {
                    result.reject(ApiException::withFallback(Json::toText(answer.value(QStringLiteral("message"))),
                        QStringLiteral("Failed to add patient")));
                    return;
                }
                if (generation != _generation) {
                    result.resolve(answer);
                    return;
                }
                // load resolves on failure too, so the caller gets the add's own answer and a
                // failed reload shows in _error.
                load(pharmacyId).then(this, [result, answer](const Done &) mutable { result.resolve(answer); });
            },
            [this, generation, pharmacyId, result](
                const ApiException &e) mutable { _reloadThenFail(e, generation, pharmacyId, result); });
    return result;
}

Future<Done> PatientProvider::deletePatient(int patientId, int pharmacyId)
{
    const quint64 generation = _generation;
    Future<Done> result;
    _service.deletePatient(patientId, pharmacyId)
        .then(
            this,
            [this, generation, pharmacyId, result](const Done &) mutable {
                if (generation != _generation) {
                    result.resolve(Done {});
                    return;
                }
                load(pharmacyId).then(this, [result](const Done &) mutable { result.resolve(Done {}); });
            },
            [this, generation, pharmacyId, result](
                const ApiException &e) mutable { _reloadThenFail(e, generation, pharmacyId, result); });
    return result;
}

// Shared by add and delete, whose results differ in type. The original error is passed on after
// the reload, whatever the reload gave, so the caller still learns why its request failed.
template <typename T>
void PatientProvider::_reloadThenFail(const ApiException &e, quint64 generation, int pharmacyId, Future<T> result)
{
    // A change that may have been made shows in the register, if anywhere.
    if (!e.isUnknownOutcome() || generation != _generation) {
        result.reject(e);
        return;
    }
    load(pharmacyId).then(this, [result, e](const Done &) mutable { result.reject(e); });
}

void PatientProvider::setSearch(const QString &search)
{
    _filters.search = search;
    emit changed();
}

void PatientProvider::setGenderFilter(const std::optional<QString> &gender)
{
    _filters.gender = gender;
    emit changed();
}

void PatientProvider::setBloodGroupFilter(const std::optional<QString> &bloodGroup)
{
    _filters.bloodGroup = bloodGroup;
    emit changed();
}

void PatientProvider::setSortByBookings(bool sort)
{
    _filters.sortByBookings = sort;
    emit changed();
}

void PatientProvider::clearFilters()
{
    _filters.gender.reset();
    _filters.bloodGroup.reset();
    _filters.sortByBookings = false;
    emit changed();
}

void PatientProvider::resetForSessionEnd()
{
    // Both numbers move: _loadId drops pages on their way, and _generation keeps a finished add or
    // delete from reloading into the next session.
    ++_generation;
    ++_loadId;
    _patients.clear();
    _nextOffset = 0;
    _serverTotal = 0;
    _lastPageFull = false;
    _isLoading = false;
    _isLoadingMore = false;
    _error.reset();
    _filters = PatientFilters();
    emit changed();
}
