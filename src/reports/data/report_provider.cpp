/*
 * Holds the chosen period and doctor apart from the last report applied. A setter stores its
 * choice, emits changed() and goes through _loadIfKnown, which calls load when a pharmacy is
 * given. load sends the choice and gives the answer to landLatest with the id from _load.begin(),
 * and an applied answer replaces the figures together with the period and doctor they were asked
 * for. Labels of held figures therefore do not follow a choice that has not loaded yet.
 */
#include "report_provider.h"

#include "latest_answer.h"

#include "clock.h"
#include "platform.h"

ReportProvider::ReportProvider(QObject *parent)
    : QObject(parent)
    , _period(presetRange(ReportPeriod::defaultPreset(), Platform::clock().now()))
    , _preset(ReportPeriod::defaultPreset())
{
}

ReportProvider::~ReportProvider() = default;

QString ReportProvider::rangeLabel() const
{
    return ReportPeriod::rangeLabel(_period);
}

QString ReportProvider::heldRangeLabel() const
{
    return ReportPeriod::rangeLabel(_heldPeriod.value_or(_period));
}

QString ReportProvider::cappedNote() const
{
    return cappedMoneyNote(_listCapped, int(_bookings.size()), _summary.total);
}

Future<bool> ReportProvider::load(int pharmacyId)
{
    const quint64 id = _load.begin();
    // Copies, because the choice can change while the request is under way; the success callback
    // must record what was asked for, not what is chosen by then.
    const DateRange period = _period;
    const std::optional<int> doctorId = _doctorId;
    emit changed();

    return landLatest(
        this, _service.getReport(period.start, period.end, doctorId, pharmacyId), _load.latest(), id,
        [this, period, doctorId](const ReportData &data) {
            _summary = data.summary;
            _bookings = data.bookings;
            _hasSource = data.hasSource;
            _listCapped = data.listCapped;
            _heldPeriod = period;
            _heldDoctorId = doctorId;
            _load.applied();
            emit changed();
        },
        [this](const ApiException &e) {
            _load.failed(e, ReportService::failureText());
            emit changed();
        });
}

Future<bool> ReportProvider::_loadIfKnown(std::optional<int> pharmacyId)
{
    if (!pharmacyId)
        return Future<bool>::resolved(false);
    return load(*pharmacyId);
}

Future<bool> ReportProvider::setPreset(const QString &preset, std::optional<int> pharmacyId)
{
    _preset = preset;
    _period = presetRange(preset, Platform::clock().now());
    emit changed();
    return _loadIfKnown(pharmacyId);
}

Future<bool> ReportProvider::setCustomRange(const QDateTime &start, const QDateTime &end, std::optional<int> pharmacyId)
{
    _period = { start, end };
    _preset = ReportPeriod::customPreset();
    emit changed();
    return _loadIfKnown(pharmacyId);
}

Future<bool> ReportProvider::setDoctor(std::optional<int> doctorId, std::optional<int> pharmacyId)
{
    // Storing an id of 0 or less as none keeps doctorId() and heldDoctorId() from ever giving such
    // an id.
    _doctorId = doctorId && *doctorId > 0 ? doctorId : std::nullopt;
    emit changed();
    return _loadIfKnown(pharmacyId);
}

void ReportProvider::followClock()
{
    if (_preset == ReportPeriod::customPreset())
        return;
    const DateRange now = presetRange(_preset, Platform::clock().now());
    // The comparison includes the time of day: "Last Month" stays equal all day, while a preset
    // ending at now differs as soon as the clock has moved.
    if (now == _period)
        return;
    _period = now;
    emit changed();
}

void ReportProvider::resetForSessionEnd()
{
    _load.reset();
    _preset = ReportPeriod::defaultPreset();
    _period = presetRange(_preset, Platform::clock().now());
    _doctorId.reset();
    _summary = {};
    _bookings.clear();
    _hasSource = false;
    _listCapped = false;
    _heldPeriod.reset();
    _heldDoctorId.reset();
    emit changed();
}
