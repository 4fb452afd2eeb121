/*
 * Picks the demo's size from the command line and supplies its fixed texts.
 */
#include "demo_mode.h"

namespace DemoMode
{

std::optional<DemoSize> fromArguments(const QStringList &arguments)
{
    // Stays empty without a switch; the last one wins, so "--demo=large --demo" gives Standard.
    std::optional<DemoSize> size;
    for (const QString &a : arguments) {
        if (a == QLatin1String("--demo"))
            size = DemoSize::Standard;
        else if (a == QLatin1String("--demo=large"))
            size = DemoSize::Large;
    }
    return size;
}

QString windowTitle()
{
    return QStringLiteral("Demo pharmacy \u2014 nothing is sent to a server");
}

QString phoneLinkUnavailable()
{
    return QStringLiteral("The phone link is not available in the demo: scan with this computer's scanner instead.");
}

} // namespace DemoMode
