#pragma once

#include "demo_pharmacy.h"

#include <QStringList>

#include <optional>

/// The demo's switch on the command line: "--demo" or "--demo=large".
namespace DemoMode
{

std::optional<DemoSize> fromArguments(const QStringList &arguments);

/// What the window's title bar says throughout the demo.
QString windowTitle();
/// What "Connect Mobile" says in the demo, which has no phone link to give.
QString phoneLinkUnavailable();

} // namespace DemoMode
