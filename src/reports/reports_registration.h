#pragma once

class AppContext;

/// The report holders and the reports section, with its panels.
void registerReports(AppContext &context);

/// Plugs the due list, doctor performance, daily register, booking insights,
/// sales register, top medicines, inventory summary and stock alerts panels
/// into the reports section's catalogue.
void registerReportPanels();
