#include "documents_registration.h"

#include "invoice_template_provider.h"
#include "stickers/barcode_reprint_dialog.h"
#include "stickers/sticker_label.h"
#include "stickers/sticker_print_dialog.h"
#include "stickers/sticker_sheet.h"

#include "stock/stock_sticker_hooks.h"

#include "app_context.h"
#include "invoice_design_hook.h"
#include "purchase/purchase_editor.h"

namespace
{

/// The stock list's sticker reprint: one sticker of the batch with its code.
Future<Done> printBatchSticker(QWidget *context, const StockBatch &batch, const QString &code)
{
    std::optional<StickerLabel> label = StickerLabel::fromStock(batch);
    if (!label)
        return Future<Done>::failed(ApiException(QObject::tr("Reprint failed")));
    label->setBarcode(code);
    try {
        Future<Done> printed;
        // Settled once the sheet is drawn, cancelled at the dialog or not.
        printStickers(context, { *label })
            .then(
                nullptr, [printed](const bool &) mutable { printed.resolve({}); },
                [printed](
                    const ApiException &) mutable { printed.reject(ApiException(QObject::tr("Reprint failed"))); });
        return printed;
    } catch (const StickerRefused &refused) {
        return Future<Done>::failed(ApiException(refused.message()));
    } catch (const std::exception &) {
        return Future<Done>::failed(ApiException(QObject::tr("Reprint failed")));
    }
}

} // namespace

void registerDocuments(AppContext &context)
{
    setStockStickerHooks({ printBatchSticker, [](QWidget *context) {
                              return showBarcodeReprintDialog(context).map(
                                  [](const std::optional<bool> &printed) { return printed.value_or(false); });
                          } });
    context.registerProvider<InvoiceTemplateProvider>([](AppContext &c) {
        auto *provider = new InvoiceTemplateProvider(&c);
        c.onSessionStarted(provider, [provider] { provider->reload(); });
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        provider->init();
        return provider;
    });
    // The settings sit below the documents; they show and change the design
    // through this hook, on the window's holder at the time of each call.
    auto holder
        = []() -> InvoiceTemplateProvider & { return AppContext::instance().provider<InvoiceTemplateProvider>(); };
    setInvoiceDesignHook({ [holder] { return holder().templateId(); },
        [holder](int number) { return holder().choose(number); }, [holder] { holder().pullFromServer(); },
        [holder](QObject *context, std::function<void()> listener) {
            QObject::connect(&holder(), &InvoiceTemplateProvider::changed, context, [listener] { listener(); });
        } });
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
