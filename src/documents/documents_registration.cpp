#include "documents_registration.h"

#include "invoice_template_provider.h"
#include "stickers/sticker_print_dialog.h"

#include "app_context.h"
#include "purchase/purchase_editor.h"

void registerDocuments(AppContext &context)
{
    context.registerProvider<InvoiceTemplateProvider>([](AppContext &c) {
        auto *provider = new InvoiceTemplateProvider(&c);
        c.onSessionStarted(provider, [provider] { provider->reload(); });
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        provider->init();
        return provider;
    });
    // The purchase editor sits below the sticker views; it offers stickers
    // for the received lines through this hook.
    PurchaseEditor::setStickerDialogHook([](QWidget *context, const QList<ReceivedLabel> &received) {
        QList<StickerLabel> labels;
        for (const ReceivedLabel &l : received)
            labels.append(
                StickerLabel(l.purchaseId, l.itemName, l.salesPrice, QString(), l.batchNumber, l.expiryDate, l.copies));
        showStickerPrintDialog(context, labels);
    });
}
