#pragma once

class AppContext;

/// The report holders and the reports section.
void registerReports(AppContext &context);
