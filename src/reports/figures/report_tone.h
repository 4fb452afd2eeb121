#pragma once

/// What a figure's colour says. The figures name a tone and the views give
/// it the theme's colour, so the figures know no theme.
enum class ReportTone {
    primary,
    primaryDeep,
    primaryPale,
    info,
    success,
    warning,
    /// The warning colour at 70 %: the third of a ranking.
    warningFaded,
    danger,
    muted,
    stockLow,
    stockOut,
    stockExpired,
};
