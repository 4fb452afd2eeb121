/*
 * Registers a form's scan handler with the link provider, under the sale or the purchase target,
 * and clears it for the same form on destruction. Both steps do nothing when there is no provider.
 */
#include "phone_scan_receiver.h"

#include "app_context.h"
#include "link_scan.h"
#include "mobile_link_provider.h"

PhoneScanReceiver::PhoneScanReceiver(Target target, QObject *form)
    : _target(target)
    , _form(form)
{
}

PhoneScanReceiver::~PhoneScanReceiver()
{
    // A form kept by the window's state holders goes with them, when the context is already gone.
    AppContext *ctx = AppContext::installed();
    if (!ctx || !ctx->hasProvider<MobileLinkProvider>())
        return;
    MobileLinkProvider &link = ctx->provider<MobileLinkProvider>();
    if (_target == Target::Sale)
        link.clearSaleScanHandler(_form);
    else
        link.clearPurchaseScanHandler(_form);
}

void PhoneScanReceiver::listen(OnScan onScan)
{
    AppContext &ctx = AppContext::instance();
    if (!ctx.hasProvider<MobileLinkProvider>())
        return;
    // The handler holds its own guarded pointer and not the receiver, so a scan that arrives after
    // the form is destroyed is dropped instead of being passed to `onScan`.
    QPointer<QObject> form = _form;
    auto handler = [form, onScan = std::move(onScan)](const LinkScan &scan) {
        if (form)
            onScan(scan.barcode, scan.qty);
    };
    MobileLinkProvider &link = ctx.provider<MobileLinkProvider>();
    if (_target == Target::Sale)
        link.setSaleScanHandler(_form, std::move(handler));
    else
        link.setPurchaseScanHandler(_form, std::move(handler));
}
