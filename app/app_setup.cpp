#include "app_setup.h"

#include "app_context.h"
#include "built_in_fonts.h"
#include "choice_accessible.h"
#include "clinic_registration.h"
#include "documents_registration.h"
#include "inventory_registration.h"
#include "invoice_template_provider.h"
#include "reports_registration.h"
#include "sales_registration.h"
#include "shell_registration.h"

void registerSubsystems(AppContext &context)
{
    registerShell(context);
    registerInventory(context);
    registerDocuments(context);
    registerSales(context);
    registerClinic(context);
    registerReports(context);
    // The invoice design is loaded as soon as a session starts, so the first
    // bill of the run already prints in the chosen design. Not earlier: before
    // the session the backend would only refuse the request. Once made, the
    // holder reloads at each later session start by itself.
    context.onSessionStarted(&context, [&context] { context.provider<InvoiceTemplateProvider>(); });
}

void prepareToolkit()
{
    BuiltInFonts::useInterfaceFace();
    ChoiceAccessible::install();
}
