#pragma once

#include "api_exception.h"

#include <QString>

#include <optional>

/// What a report holder keeps about the loads of one report: whether one is
/// on its way, the last failure, the count of loads started (the counter
/// `landLatest` compares an answer's number with) and a version that grows
/// whenever the held figures change. A failure keeps the figures held.
class ReportLoadState final
{
public:
    bool loading() const { return _loading; }
    const std::optional<QString> &error() const { return _error; }
    quint64 version() const { return _version; }
    /// Bumped by every load started and by `reset`: an answer numbered
    /// otherwise has been overtaken.
    const quint64 &latest() const { return _latest; }

    /// A load starts: it is loading, without an error. Its number for `landLatest`.
    quint64 begin();
    /// The newest load's answer is now held.
    void applied();
    /// The newest load failed: the failure's text, or `fallback` when it has none.
    void failed(const ApiException &e, const QString &fallback);
    /// The end of a session: neither loading nor failed, the held figures
    /// changed (they are dropped), and an answer still on its way overtaken.
    void reset();

private:
    bool _loading = false;
    std::optional<QString> _error;
    quint64 _version = 0;
    quint64 _latest = 0;
};
