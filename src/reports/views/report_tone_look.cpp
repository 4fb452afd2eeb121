/*
 * Turns a report tone into a colour of the current theme, looked up anew at each call.
 */
#include "report_tone_look.h"

#include "app_theme.h"

namespace ReportToneLook
{

QColor color(ReportTone tone)
{
    const AppTheme::Colors &c = AppTheme::current();
    switch (tone) {
    case ReportTone::primary:
        return c.primary;
    case ReportTone::primaryDeep:
        return c.primaryDeep;
    case ReportTone::primaryPale:
        return c.primaryPale;
    case ReportTone::info:
        return c.info;
    case ReportTone::success:
        return c.success;
    case ReportTone::warning:
        return c.warning;
    case ReportTone::warningFaded: {
        // A copy, so the theme's own warning colour keeps its full opacity.
        QColor faded = c.warning;
        faded.setAlphaF(0.7f);
        return faded;
    }
    case ReportTone::danger:
        return c.error;
    case ReportTone::muted:
        return c.mutedText;
    case ReportTone::stockLow:
        return c.stockLow;
    case ReportTone::stockOut:
        return c.stockOut;
    case ReportTone::stockExpired:
        return c.stockExpired;
    }
    // Reached only by a value without a case; leaving out `default` lets compilers warn about a
    // tone not handled above.
    return c.primary;
}

} // namespace ReportToneLook
