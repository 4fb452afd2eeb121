#pragma once

class AppContext;

/// Registers the Inventory section and the inventory's state holders with
/// the root, and joins its session reset: the phone link is disconnected
/// when the session ends.
void registerInventory(AppContext &context);
