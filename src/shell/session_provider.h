#pragma once

#include "app_context.h"

/// Registers the state holder T of one pharmacy: made with no arguments at
/// its first read, then emptied by its `resetForSessionEnd()` whenever a
/// session ends. It joins the reset only once made, so the end of a session
/// never creates a holder just to empty it.
template <typename T> void registerSessionProvider(AppContext &context)
{
    context.registerProvider<T>([](AppContext &c) {
        auto *provider = new T();
        c.onSessionEnded(provider, [provider] { provider->resetForSessionEnd(); });
        return provider;
    });
}
