/*
 * Keeps one factory per report index in a table created on first use; setting an index again
 * replaces its earlier factory.
 */
#include "report_panels.h"

#include <QHash>

namespace
{

QHash<int, ReportPanelFactory> &factories()
{
    static QHash<int, ReportPanelFactory> registered;
    return registered;
}

} // namespace

namespace ReportPanels
{

void setFactory(int index, ReportPanelFactory factory)
{
    factories().insert(index, std::move(factory));
}

ReportPanelFactory factory(int index)
{
    return factories().value(index);
}

} // namespace ReportPanels
