/*
 * Keeps the list of doctors in step with the service by loading it anew after changes. Two
 * counters guard the shared state: `_loadId` tells the latest load from overtaken ones, and
 * `_generation` tells whether the session in which a change was sent still lasts. Listeners learn
 * of a new state through `changed`.
 */
#include "doctor_provider.h"

DoctorProvider::DoctorProvider(QObject *parent)
    : QObject(parent)
{
}

DoctorProvider::~DoctorProvider() = default;

std::optional<DoctorModel> DoctorProvider::doctor(int doctorId) const
{
    for (const DoctorModel &d : _doctors) {
        if (d.doctorId == doctorId)
            return d;
    }
    return std::nullopt;
}

Future<Done> DoctorProvider::load(int pharmacyId)
{
    // With loads 1 and 2 under way, the answer to 1 finds `_loadId` at 2 and leaves the list and
    // the loading flag alone; only answer 2 applies.
    const quint64 id = ++_loadId;
    _isLoading = true;
    _error.reset();
    emit changed();

    Future<Done> done;
    _service.getDoctors(pharmacyId)
        .then(
            this,
            [this, id, done](const QList<DoctorModel> &doctors) mutable {
                if (id == _loadId) {
                    _doctors = doctors;
                    _isLoading = false;
                    emit changed();
                }
                // Outside the check, so the caller of an overtaken load is not left waiting.
                done.resolve(Done {});
            },
            [this, id, done](const ApiException &e) mutable {
                if (id == _loadId) {
                    _error = e.message == DoctorService::unreadableAnswer() ? QStringLiteral("Failed to load doctors")
                                                                            : e.message;
                    _isLoading = false;
                    emit changed();
                }
                done.resolve(Done {});
            });
    return done;
}

template <typename T> Future<T> DoctorProvider::_thenReload(const Future<T> &change, int pharmacyId)
{
    // Taken when the change is sent, to be compared when its answer arrives.
    const quint64 generation = _generation;
    Future<T> result;
    change.then(
        this,
        [this, generation, pharmacyId, result](const T &value) mutable {
            // After the end of the session the list belongs to nobody: no reload.
            if (generation != _generation) {
                result.resolve(value);
                return;
            }
            // `load` resolves even when it fails, so this needs no failure handler and the
            // change's value still gets through.
            load(pharmacyId).then(this, [result, value](const Done &) mutable { result.resolve(value); });
        },
        [this, generation, pharmacyId, result](const ApiException &e) mutable {
            // A change that may have been made shows in the list, if anywhere.
            if (!e.isUnknownOutcome() || generation != _generation) {
                result.reject(e);
                return;
            }
            load(pharmacyId).then(this, [result, e](const Done &) mutable { result.reject(e); });
        });
    return result;
}

Future<int> DoctorProvider::addDoctor(const DoctorDraft &draft, int pharmacyId)
{
    return _thenReload(_service.addDoctor(draft), pharmacyId);
}

Future<Done> DoctorProvider::updateDoctor(int doctorId, const DoctorDraft &draft, int pharmacyId)
{
    return _thenReload(_service.updateDoctor(doctorId, draft), pharmacyId);
}

Future<Done> DoctorProvider::deleteDoctor(int doctorId, int pharmacyId)
{
    return _thenReload(_service.deleteDoctor(doctorId), pharmacyId);
}

void DoctorProvider::resetForSessionEnd()
{
    // Both counters must move. `_generation` keeps a pending change from starting a reload, and
    // `_loadId` makes a load already under way stale; without the latter its answer would refill
    // the list cleared here.
    ++_generation;
    ++_loadId;
    _doctors.clear();
    _isLoading = false;
    _error.reset();
    emit changed();
}
