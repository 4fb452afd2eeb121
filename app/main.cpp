#include "app_context.h"
#include "desktop_platform.h"
#include "documents_registration.h"
#include "inventory_registration.h"
#include "invoice_template_provider.h"
#include "sale_history_panel.h"
#include "sales_registration.h"
#include "sales_section.h"
#include "shell_registration.h"
#include "velora_desk_app.h"

#include <QApplication>

namespace {

/// Every subsystem's state holders and sections, registered before the
/// window reads any of them.
void registerSubsystems(AppContext &context)
{
    registerShell(context);
    registerInventory(context);
    registerDocuments(context);
    registerSales(context);
    SalesSection::setHistoryFactory([](QWidget *parent) -> QWidget * { return new SaleHistoryPanel(parent); });
}

} // namespace

int main(int argc, char *argv[])
{
    // The application takes no arguments: only the program name reaches the toolkit.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velora PC"));
    QApplication::setOrganizationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));

    installDesktopPlatform();

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    // The stored invoice design must be loaded before the first print of the run.
    context.provider<InvoiceTemplateProvider>();

    VeloraDeskApp window(&context);
    window.show();
    return app.exec();
}
