/*
 * Gives the app context a factory that creates the sales widget under the parent it receives.
 */
#include "sales_registration.h"

#include "sales_section.h"

#include "app_context.h"

void registerSales(AppContext &context)
{
    context.registerSection(5, [](const QVariantMap *, QWidget *parent) -> QWidget * {
        return new SalesSection(parent);
    });
}
