#pragma once

class AppContext;

/// Registers the sales counter as the dashboard's section 5.
void registerSales(AppContext &context);
