#pragma once

#include "future.h"
#include "patient_filters.h"
#include "patient_model.h"
#include "patient_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The patient register as the clinic views see it: pages of 100 loaded
/// from the directory, the search last sent, the local filters and sort,
/// the counts the list shows, and the loading and error state.
///
/// Only the latest load applies and ends `isLoading`; a load started after
/// a "load more" was sent drops that page, and the end of a session drops
/// every answer still on its way.
class PatientProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientProvider)

public:
    static constexpr int kPageSize = 100;

    explicit PatientProvider(QObject *parent = nullptr);
    ~PatientProvider() override;

    const QList<PatientModel> &patients() const { return _patients; }
    int nextOffset() const { return _nextOffset; }
    int serverTotal() const { return _serverTotal; }
    bool lastPageFull() const { return _lastPageFull; }
    bool isLoading() const { return _isLoading; }
    bool isLoadingMore() const { return _isLoadingMore; }
    const std::optional<QString> &error() const { return _error; }
    const QString &search() const { return _filters.search; }
    const std::optional<QString> &genderFilter() const { return _filters.gender; }
    const std::optional<QString> &bloodGroupFilter() const { return _filters.bloodGroup; }
    bool sortByBookings() const { return _filters.sortByBookings; }

    /// The server's total when it sent one, else the rows loaded.
    int totalCount() const;
    /// Fewer rows than the server's total, or, without a total, a full last page.
    bool hasMore() const;
    /// Computed on each read.
    QList<PatientModel> filteredPatients() const { return _filters.apply(_patients); }

    /// The first page with the current search; never fails.
    Future<Done> load(int pharmacyId);
    /// The next page; does nothing while a page loads or when `hasMore` is false.
    Future<Done> loadMore(int pharmacyId);

    /// {"success": true, "patient_id": <id>} after the list has been
    /// reloaded, with "details_error" when the patient was added but the
    /// details were not saved (see `PatientService::addPatient`). Fails with
    /// the directory's message, else "Failed to add patient". A failure of
    /// unknown outcome reloads the list first, as it may hold the patient.
    Future<QJsonObject> addPatient(
        const QString &name, const QString &mobile, int pharmacyId, const PatientDetails &details = {});
    /// Reloads after the delete; a refused delete is raised and nothing
    /// reloads, one of unknown outcome is raised after a reload.
    Future<Done> deletePatient(int patientId, int pharmacyId);

    /// Sends nothing: the caller runs `load`.
    void setSearch(const QString &search);
    void setGenderFilter(const std::optional<QString> &gender);
    void setBloodGroupFilter(const std::optional<QString> &bloodGroup);
    void setSortByBookings(bool sort);
    /// Gender, blood group and sort back to none; the search stays.
    void clearFilters();

    /// The end of a session: back to the state of a new holder; answers of
    /// requests sent before it are dropped.
    void resetForSessionEnd();

signals:
    void changed();

private:
    std::optional<QString> _searchToSend() const;
    template <typename T>
    void _reloadThenFail(const ApiException &e, quint64 generation, int pharmacyId, Future<T> result);

    PatientService _service;
    QList<PatientModel> _patients;
    int _nextOffset = 0;
    int _serverTotal = 0;
    bool _lastPageFull = false;
    bool _isLoading = false;
    bool _isLoadingMore = false;
    std::optional<QString> _error;
    PatientFilters _filters;
    /// Counts loads and session ends; a page applies only while it is unchanged.
    quint64 _loadId = 0;
    quint64 _generation = 0;
};
