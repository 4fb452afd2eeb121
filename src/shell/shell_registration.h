#pragma once

class AppContext;

/// Registers the shell's own state holders (the theme, the update) in `context`.
void registerShell(AppContext &context);
