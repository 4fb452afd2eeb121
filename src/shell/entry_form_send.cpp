/*
 * Wraps the form's steps into the callbacks of a WriteSender, so that a refusal and an unknown
 * outcome both end by reopening the form.
 */
#include "entry_form_send.h"

#include "toast.h"

namespace EntryFormSend
{

void send(WriteSender *sender, QWidget *form, const QByteArray &request, WriteSender::Start start, Steps steps)
{
    // The sender runs these only while the form lives.
    auto refused = [form, reopen = steps.reopen, fallback = steps.refusedFallback](const ApiException &e) {
        showError(form, e.message.isEmpty() ? fallback : e.message);
        reopen();
    };
    // Both callbacks need reopen, so each holds its own copy. It and unknown must be set, as
    // calling an empty std::function throws.
    auto unknown = [unknown = std::move(steps.unknown), reopen = steps.reopen] {
        unknown();
        reopen();
    };
    sender->send(request, std::move(start),
        { .doneText = std::move(steps.doneText),
            .done = std::move(steps.done),
            .refused = std::move(refused),
            .unknown = std::move(unknown),
            .mark = std::move(steps.mark) },
        WriteSender::Resend::AlreadyAsked);
}

} // namespace EntryFormSend
