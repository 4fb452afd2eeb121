#pragma once

#include <QString>

#include <functional>

class BusinessReportProvider;
class ReportProvider;
class QWidget;

/// What a report panel is given when the section builds it. The panel reads
/// the held figures from the holders and never loads.
struct ReportPanelInputs {
    const ReportProvider &reports;
    const BusinessReportProvider &business;
    /// The label of the figures the panel shows, as they were loaded (not the
    /// period just chosen): the booking reports (0 to 4) get the held booking
    /// period, with " • Dr. <name>" when the figures are one doctor's; the
    /// sales reports (5 to 7) the held sales period; the stock reports none.
    QString rangeLabel;
};

/// Makes the panel of one report; the section owns what it returns and
/// builds it anew whenever the held figures it reads change.
using ReportPanelFactory = std::function<QWidget *(const ReportPanelInputs &inputs, QWidget *parent)>;

/// The panels of the catalogue by index 0..9, set at registration. A report
/// without a panel opens an empty detail pane.
namespace ReportPanels
{

void setFactory(int index, ReportPanelFactory factory);
/// Null when none was set for `index`.
ReportPanelFactory factory(int index);

} // namespace ReportPanels
