#pragma once

#include "report_data.h"
#include "report_load_state.h"
#include "report_period.h"
#include "report_service.h"

#include "future.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The booking reports of the window: the chosen period and doctor filter,
/// and the last booking report applied, with the period and doctor it was
/// loaded for. It lives as long as the window, so the choice and the figures
/// survive leaving the section; the end of a session resets it.
///
/// Only the newest load applies, its answer or its failure; an overtaken one
/// is dropped whole, so a slow answer of an old period never lands and a
/// stale failure never ends the newer load. A failure keeps the figures held.
class ReportProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportProvider)

public:
    /// "This Month" from the 1st at 00:00 to now (the platform clock); sends nothing.
    explicit ReportProvider(QObject *parent = nullptr);
    ~ReportProvider() override;

    /// The chosen period and filter.
    QDateTime start() const { return _period.start; }
    QDateTime end() const { return _period.end; }
    DateRange period() const { return _period; }
    QString preset() const { return _preset; }
    std::optional<int> doctorId() const { return _doctorId; }
    /// The chosen period: "01/06/2025 → 10/06/2025".
    QString rangeLabel() const;

    /// The last applied answer.
    const ReportSummary &summary() const { return _summary; }
    const QList<BookingModel> &bookings() const { return _bookings; }
    bool hasSource() const { return _hasSource; }
    bool listCapped() const { return _listCapped; }
    /// `cappedMoneyNote` of the held list; empty when it is whole.
    QString cappedNote() const;

    /// What the held figures were loaded for; none before the first answer.
    const std::optional<DateRange> &heldPeriod() const { return _heldPeriod; }
    std::optional<int> heldDoctorId() const { return _heldDoctorId; }
    /// The held period's label, or the chosen one before any answer.
    QString heldRangeLabel() const;
    /// Grows whenever the held figures change (an applied answer, a reset).
    quint64 heldVersion() const { return _load.version(); }

    bool isLoading() const { return _load.loading(); }
    const std::optional<QString> &error() const { return _load.error(); }

    /// Loads the report of the chosen period and doctor. Completes with
    /// true when this load was still the newest at its end (applied or
    /// failed), false when a newer load or a reset overtook it; never fails.
    Future<bool> load(int pharmacyId);
    /// Each stores its choice, notifies, then loads when a pharmacy is given
    /// (without one it completes with false).
    Future<bool> setPreset(const QString &preset, std::optional<int> pharmacyId);
    Future<bool> setCustomRange(const QDateTime &start, const QDateTime &end, std::optional<int> pharmacyId);
    /// None or an id of 0 or less means all doctors.
    Future<bool> setDoctor(std::optional<int> doctorId, std::optional<int> pharmacyId);

    /// Works the chosen preset out again from the clock, so a window left open
    /// overnight never asks for yesterday's "Today"; a custom range stays as
    /// picked. Notifies only when the period moved; sends nothing.
    void followClock();

    /// The end of a session: back to a new holder's state; answers of
    /// requests sent before it are dropped.
    void resetForSessionEnd();

signals:
    void changed();

private:
    Future<bool> _loadIfKnown(std::optional<int> pharmacyId);

    ReportService _service;
    DateRange _period;
    QString _preset;
    std::optional<int> _doctorId;
    ReportSummary _summary;
    QList<BookingModel> _bookings;
    bool _hasSource = false;
    bool _listCapped = false;
    std::optional<DateRange> _heldPeriod;
    std::optional<int> _heldDoctorId;
    ReportLoadState _load;
};
