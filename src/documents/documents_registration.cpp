#include "documents_registration.h"

#include "invoice_template_provider.h"

#include "app_context.h"

void registerDocuments(AppContext &context)
{
    context.registerProvider<InvoiceTemplateProvider>([](AppContext &c) {
        auto *provider = new InvoiceTemplateProvider(&c);
        c.onSessionStarted(provider, [provider] { provider->reload(); });
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        provider->init();
        return provider;
    });
}
