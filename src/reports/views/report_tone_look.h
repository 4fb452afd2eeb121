#pragma once

#include "figures/report_tone.h"

#include <QColor>

/// The theme's colour of each tone a figure names (report_tone.h), in the
/// tiles, the tables and the rankings alike.
namespace ReportToneLook
{

QColor color(ReportTone tone);

} // namespace ReportToneLook
