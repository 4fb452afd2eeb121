/*
 * Tracks one report's loads with two counters: begin() and reset() move _latest, while applied()
 * and reset() move _version.
 */
#include "report_load_state.h"

quint64 ReportLoadState::begin()
{
    _loading = true;
    _error.reset();
    return ++_latest;
}

void ReportLoadState::applied()
{
    ++_version;
    _loading = false;
}

void ReportLoadState::failed(const ApiException &e, const QString &fallback)
{
    _error = e.message.isEmpty() ? fallback : e.message;
    _loading = false;
}

void ReportLoadState::reset()
{
    ++_latest;
    ++_version;
    _loading = false;
    _error.reset();
}
