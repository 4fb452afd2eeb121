#pragma once

#include "doctor_model.h"
#include "doctor_service.h"
#include "future.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The pharmacy's doctors for the whole window, and the three changes. It
/// keeps no pharmacy id: every caller passes the logged-in one.
///
/// Only the latest load applies and ends `isLoading`; an overtaken answer,
/// success or failure, is dropped. A failed load keeps the list it had.
class DoctorProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorProvider)

public:
    explicit DoctorProvider(QObject *parent = nullptr);
    ~DoctorProvider() override;

    /// In the order of the last applied answer.
    const QList<DoctorModel> &doctors() const { return _doctors; }
    bool isLoading() const { return _isLoading; }
    /// The message of the last failed load; cleared when a load starts.
    const std::optional<QString> &error() const { return _error; }
    /// The doctor of that id in the list, when there is one.
    std::optional<DoctorModel> doctor(int doctorId) const;

    /// Completes when the answer is applied or dropped; never fails.
    Future<Done> load(int pharmacyId);

    /// Each reloads the list before it completes, so the caller sees the new
    /// list at once; a reload that fails leaves its message in `error` and
    /// the change still completes. The change's own failure is raised; one of
    /// unknown outcome reloads the list first, since it may hold the change.
    Future<int> addDoctor(const DoctorDraft &draft, int pharmacyId);
    Future<Done> updateDoctor(int doctorId, const DoctorDraft &draft, int pharmacyId);
    Future<Done> deleteDoctor(int doctorId, int pharmacyId);

    /// The end of a session: empty, not loading, no error; answers of
    /// requests sent before it are dropped.
    void resetForSessionEnd();

signals:
    void changed();

private:
    template <typename T> Future<T> _thenReload(const Future<T> &change, int pharmacyId);

    DoctorService _service;
    QList<DoctorModel> _doctors;
    bool _isLoading = false;
    std::optional<QString> _error;
    quint64 _loadId = 0;
    quint64 _generation = 0;
};
