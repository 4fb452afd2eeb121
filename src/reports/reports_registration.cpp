#include "reports_registration.h"

#include "app_context.h"

void registerReports(AppContext &context)
{
    Q_UNUSED(context);
}
