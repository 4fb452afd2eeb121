#pragma once

class AppContext;

/// Registers the shell's own state holders (the theme, the update) and its
/// sections (the home and the settings) in `context`.
void registerShell(AppContext &context);
