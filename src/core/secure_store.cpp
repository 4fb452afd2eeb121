/*
 * Starts one write or remove per entry and joins their futures into a single result, which settles
 * only after the last of them has.
 */
#include "secure_store.h"

#include <memory>

Future<Done> SecureStore::change(const Changes &changes)
{
    Future<Done> all;
    if (changes.isEmpty()) {
        all.resolve(Done {});
        return all;
    }
    struct Tally {
        qsizetype left = 0;
        std::optional<ApiException> failure;
    };
    // Shared because each callback holds its own copy of settled. The full count is set before the
    // loop, so a future that settles at once cannot complete the whole early.
    auto tally = std::make_shared<Tally>();
    tally->left = changes.size();
    auto settled = [tally, all](const std::optional<ApiException> &failure) mutable {
        if (failure && !tally->failure)
            tally->failure = failure;
        if (--tally->left > 0)
            return;
        if (tally->failure)
            all.reject(*tally->failure);
        else
            all.resolve(Done {});
    };
    for (const auto &[key, value] : changes) {
        const Future<Done> one = value ? write(key, *value) : remove(key);
        one.then(
            nullptr, [settled](const Done &) mutable { settled(std::nullopt); },
            [settled](const ApiException &e) mutable { settled(e); });
    }
    return all;
}
