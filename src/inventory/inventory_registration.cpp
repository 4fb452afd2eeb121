#include "inventory_registration.h"

#include "app_context.h"
#include "distributors/distributors_panel.h"
#include "mobile_link_provider.h"
#include "purchase/purchase_editor_keeper.h"
#include "purchase/receive_view.h"
#include "returns/returns_panel.h"
#include "section/inventory_section.h"

#include <QPointer>

#include <memory>

void registerInventory(AppContext &context)
{
    context.registerSection(
        4, [](const QVariantMap *, QWidget *parent) -> QWidget * { return new InventorySection(parent); });
    InventorySection::setPageFactory(InventorySection::Tab::receive, [](InventorySection &section, QWidget *parent) {
        auto *view = new ReceiveView(parent);
        view->attachTo(section);
        return view;
    });
    InventorySection::setPageFactory(InventorySection::Tab::masters,
        [](InventorySection &, QWidget *parent) -> QWidget * { return new DistributorsPanel(parent); });
    InventorySection::setPageFactory(InventorySection::Tab::returns,
        [](InventorySection &, QWidget *parent) -> QWidget * { return new ReturnsPanel(parent); });
    // Only a link that was ever created needs closing; the reset must not
    // create the provider just to disconnect it.
    auto created = std::make_shared<QPointer<MobileLinkProvider>>();
    context.registerProvider<MobileLinkProvider>([created](AppContext &) {
        auto *provider = new MobileLinkProvider();
        *created = provider;
        return provider;
    });
    // A logout closes the link while the token still stands, so the backend
    // knows whose link it is; nothing waits for the answer. An expired
    // session has no usable token left and closes it here only.
    auto close = [created] {
        if (MobileLinkProvider *provider = created->data())
            provider->disconnect();
    };
    context.onSessionEnding(&context, close);
    context.onSessionEnded(&context, close);
    context.registerProvider<PurchaseEditorKeeper>([](AppContext &) { return new PurchaseEditorKeeper(); });
    // A bill half entered by one login is no one else's.
    context.onSessionEnded(&context, [&context] {
        if (context.hasProvider<PurchaseEditorKeeper>())
            context.provider<PurchaseEditorKeeper>().discard();
    });
}
