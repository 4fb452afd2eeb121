#pragma once

class AppContext;

/// Registers the invoice design holder with the root context. It joins the
/// session hooks: each login (or restored session) loads the design again,
/// each logout forgets it. The application reads
/// `context.provider<InvoiceTemplateProvider>()` once at start-up so the
/// stored design is loading before the first invoice is printed.
void registerDocuments(AppContext &context);
